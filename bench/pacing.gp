# The plot of the pacing benchmark: each runner's overshoot distribution as a
# cumulative distribution. bench/run gives it, with -e:
#   out    the results folder, which holds cdf-NAME.tsv for each runner
#   names  the runners' names, in order, separated by spaces
#   runs   the pacing runs per runner
# Each cdf-NAME.tsv starts with a header line whose second column is the
# runner's title, for the key.
set terminal pngcairo size 900,480 font "sans,10"
set output out."/pacing.png"
set title sprintf("Overshoot of each 1000 ms pause: %d run(s) of 30 pauses per runner", runs)
set xlabel "overshoot (ms, log scale)"
set ylabel "fraction of pauses at or below"
set logscale x
set xrange [0.001:100]
set yrange [0:1]
set key bottom right
set grid
set datafile separator tab
plot for [name in names] out."/cdf-".name.".tsv" using 1:2 with steps lw 2 title columnheader(2)
