#!/usr/bin/env python3
"""Checks of how the project's own build takes its compiler and linker
flags.

Usage: flags.py --case NAME --source SOURCE_DIR --compiler CXX
       flags.py --list [--windows] [--shared]
"""
import os
import stat
import sys
import tempfile

import harness
from harness import check

# A flag the compiler refuses, and the linker flags the linker refuses.
REFUSED_COMPILE = "-fstack-clash-protection"
REFUSED_LINK = "-Wl,-z,relro"
KEPT = "-fstack-protector-strong"


def refusing_compiler(tmp, compiler):
    """A compiler wrapper that fails on the refused flags, as a toolchain
    without them would, and passes everything else to `compiler`."""
    wrapper = os.path.join(tmp, "refusing-c++")
    with open(wrapper, "w") as script:
        script.write(f"""#!/bin/sh
for argument in "$@"; do
  case "$argument" in
    {REFUSED_COMPILE}|{REFUSED_LINK}*) echo "unrecognized option: $argument" >&2; exit 1 ;;
  esac
done
exec {compiler} "$@"
""")
    os.chmod(wrapper, os.stat(wrapper).st_mode | stat.S_IXUSR)
    return wrapper


def refused_case(opts):
    """Configured with a compiler and linker that refuse one hardening flag
    each, the build leaves exactly those out, keeps the others, and the
    program builds and links."""
    with tempfile.TemporaryDirectory() as tmp:
        build = os.path.join(tmp, "build")
        configure = harness.capture(
            "cmake", "-S", opts.source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
            f"-DCMAKE_CXX_COMPILER={refusing_compiler(tmp, opts.compiler)}")
        check(configure.returncode == 0, f"configure failed: {configure.stderr[-2000:]}")
        built = harness.capture("cmake", "--build", build, "--target", "oddrun")
        check(built.returncode == 0, f"the build failed: {built.stdout[-2000:]}")
        with open(os.path.join(build, "build.ninja")) as ninja:
            rules = ninja.read()
    check(REFUSED_COMPILE not in rules, f"{REFUSED_COMPILE} is used although the compiler refuses it")
    check(REFUSED_LINK not in rules, f"{REFUSED_LINK} is used although the linker refuses it")
    check(KEPT in rules, f"{KEPT}, which the compiler takes, was left out too")
    return f"{REFUSED_COMPILE} and {REFUSED_LINK} left out, {KEPT} kept, the program built"


CASES = {
    "refused": harness.Case(check=refused_case, where="posix", label="package",
                            forms="static"),
}

if __name__ == "__main__":
    sys.exit(harness.main(CASES, __doc__, [
        (["--source"], {"required": True}),
        (["--compiler"], {"required": True}),
        (["--windows"], {"action": "store_true"}),
    ]))
