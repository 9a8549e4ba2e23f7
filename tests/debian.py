#!/usr/bin/env python3
"""The Debian packages of every architecture a preset builds for, made as
the README says, and installed into fresh Debian roots as apt installs
them.

Usage: debian.py --case NAME --build BUILD_DIR --source SOURCE_DIR
                 --compiler CXX --version VERSION
       debian.py --list [--no-roots]

The architectures are the presets' (scripts/cross-architectures), but the
host's own, whose packages are the native ones. The cases that make a root
(debootstrap, chroot) need root's privileges; a root's foreign programs
run under qemu-user with the root as their sysroot (-L), with no binfmt
registration.
"""
import functools
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

import documents
import harness
from harness import Case, Skipped, capture, check, need, step, transcript

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


@functools.cache
def host_arch():
    return subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()


@functools.cache
def foreign_architectures():
    """(architecture, cross compiler package, emulator names) for each
    architecture a preset builds for, but the host's own."""
    listed = subprocess.run(["bash", os.path.join(SOURCE, "scripts", "cross-architectures")],
                            capture_output=True, text=True, check=True).stdout
    host = host_arch()
    return [(fields[0], fields[1], [f"qemu-{cpu}" for cpu in fields[2:]])
            for fields in map(str.split, listed.splitlines()) if fields[0] != host]


@functools.cache
def multiarch(arch):
    """An architecture's multiarch folder name, as dpkg-architecture gives it."""
    return step("dpkg-architecture", "-f", "-a", arch, "-qDEB_HOST_MULTIARCH").stdout.strip()


def is_installed(name):
    """Whether this host has the package `name` (name:arch) installed."""
    return capture("dpkg-query", "-W", "-f=${db:Status-Status}", name).stdout == "installed"


def readme(opts, name):
    """The README's command that documents.README_COMMANDS names `name`."""
    return documents.command(opts.source, documents.README_COMMANDS[name])


def for_arch(opts, command, arch):
    """A README command written for the README's architecture, for `arch`."""
    shown = re.search(r"--preset deb-([a-z0-9]+)", readme(opts, "deb-arch")).group(1)
    return re.sub(rf"\b{re.escape(shown)}\b", arch, command)


PACKAGES = "debian-packages"


def packages_case(opts, tmp):
    """In a copy of the checkout, the README's workflows: the native
    packages (cmake --workflow --preset deb) and those of every other
    architecture (its deb-<arch> workflow, the README's line for one of
    them, on a host with that architecture's cross compiler), each into
    build/<preset>/; the fixture the other cases read."""
    folder = harness.fixture_folder(opts, PACKAGES, fresh=True)
    checkout = os.path.join(folder, "oddrun")
    harness.copy_checkout(opts.source, checkout)
    env = dict(os.environ)
    env.pop("CTEST_INTERACTIVE_DEBUG_MODE", None)
    made = [readme(opts, "deb")]
    harness.shell(made[0], checkout, env)
    for arch, compiler, _ in foreign_architectures():
        if is_installed(compiler):
            made.append(for_arch(opts, readme(opts, "deb-arch"), arch))
            harness.shell(made[-1], checkout, env)
    debs = sorted(os.path.relpath(deb, checkout)
                  for deb in glob.glob(os.path.join(checkout, "build", "*", "*.deb")))
    return f"ran {made}: {', '.join(debs)}"


def built(opts, arch=None):
    """The packages a workflow made in the fixture, by package name."""
    preset = f"deb-{arch}" if arch else "deb"
    folder = os.path.join(harness.fixture_folder(opts, PACKAGES), "oddrun", "build", preset)
    debs = glob.glob(os.path.join(folder, "*.deb"))
    if arch and not debs:
        compiler = dict((a, c) for a, c, _ in foreign_architectures())[arch]
        raise Skipped(f"no {arch} packages: {compiler} is not installed (scripts/setup installs it)")
    return {capture("dpkg-deb", "-f", deb, "Package").stdout.strip(): deb for deb in debs}


def control_of(deb, tmp):
    """A package's control members, by name, with its control file's fields
    that follow from the architecture and the binaries taken out."""
    folder = tempfile.mkdtemp(prefix="control-", dir=tmp)
    step("dpkg-deb", "-e", deb, folder)
    members = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name)) as member:
            text = member.read()
        if name == "control":
            text = re.sub(r"^(Architecture|Installed-Size|Depends): .*\n", "", text, flags=re.M)
        members[name] = None if name == "md5sums" else text
    return members


def contents(deb, tmp):
    root = tempfile.mkdtemp(prefix="files-", dir=tmp)
    step("dpkg-deb", "-x", deb, root)
    return root, harness.installed_files(root)


def elf_kind(path):
    """An ELF file's class, byte order and machine, as readelf -h names them."""
    header = step("readelf", "-h", path).stdout
    return [line.split(":", 1)[1].strip() for line in header.splitlines()
            if line.strip().startswith(("Class:", "Data:", "Machine:"))]


def cross_libc(arch):
    """That architecture's C library in the folder of Debian's cross
    compiler for it (/usr/<GNU triplet>/lib), which the deb workflows do not
    read: what an ELF file of its machine is compared with."""
    triplet = step("dpkg-architecture", "-f", "-a", arch, "-qDEB_HOST_GNU_TYPE").stdout.strip()
    return os.path.join("/usr", triplet, "lib", "libc.so.6")


def dependencies(field):
    """The package names a Depends field names."""
    return [item.split(" ", 1)[0] for item in field.split(", ") if item]


def each_foreign_package(check_one):
    """A case that checks each other architecture's packages beside the
    native ones: check_one(opts, tmp, arch, name, deb, native) for each,
    where `native` maps each native package's name to its .deb; the case
    first finds the same three package names for that architecture."""
    def case(opts, tmp):
        native = built(opts)
        seen = []
        for arch, _, _ in foreign_architectures():
            debs = built(opts, arch)
            check(sorted(debs) == sorted(native),
                  f"{arch} made {sorted(debs)}, not {sorted(native)}")
            for name, deb in debs.items():
                check_one(opts, tmp, arch, name, deb, native)
            seen.append(f"{arch}: {', '.join(sorted(os.path.basename(d) for d in debs.values()))}")
        return f"beside {host_arch()}'s: " + "; ".join(seen)
    case.__doc__ = check_one.__doc__
    return case


def architecture_of(opts, tmp, arch, name, deb, native):
    """Each other architecture's package has that Architecture, the file
    name <package>_<version>-1_<arch>.deb, and a .sha256 beside it that
    sha256sum -c accepts."""
    field = capture("dpkg-deb", "-f", deb, "Architecture").stdout.strip()
    check(field == arch, f"{os.path.basename(deb)} has Architecture: {field}, not {arch}")
    check(os.path.basename(deb) == f"{name}_{opts.version}-1_{arch}.deb",
          f"{name} of {arch} is packed as {os.path.basename(deb)}")
    checked = capture("sha256sum", "-c", os.path.basename(deb) + ".sha256",
                      cwd=os.path.dirname(deb))
    check(checked.returncode == 0, f"sha256sum -c {os.path.basename(deb)}.sha256: "
                                   f"{checked.stdout}{checked.stderr}")


def files_of(opts, tmp, arch, name, deb, native):
    """Each other architecture's package holds the same files as the native
    one, the library under usr/lib/<that architecture's multiarch
    triplet>/."""
    _, files = contents(deb, tmp)
    native_triplet, triplet = multiarch(host_arch()), multiarch(arch)
    expected = [f.replace(f"/{native_triplet}/", f"/{triplet}/")
                for f in contents(native[name], tmp)[1]]
    check(files == expected, f"{name} of {arch} holds {files}, not {expected}")


def control_members_of(opts, tmp, arch, name, deb, native):
    """Each other architecture's package has the native one's control
    members, with the same fields (Multi-Arch among them) but Architecture,
    Installed-Size and Depends."""
    ours = control_of(deb, tmp)
    check(ours == control_of(native[name], tmp),
          f"{name} of {arch} has the control members {ours}, not the native one's")


def machine_of(opts, tmp, arch, name, deb, native):
    """Each ELF file of another architecture's package, the program and the
    library, is of that architecture's class, byte order and machine, as
    its C library in the cross compiler's folder is."""
    root, files = contents(deb, tmp)
    for path in (os.path.join(root, f) for f in files):
        if os.path.isfile(path) and not os.path.islink(path):
            with open(path, "rb") as member:
                is_elf = member.read(4) == b"\x7fELF"
            if is_elf:
                kind, wanted = elf_kind(path), elf_kind(cross_libc(arch))
                check(kind == wanted, f"{os.path.relpath(path, root)} in {name} of {arch} "
                                      f"is {kind}, not {wanted}")


def depends_of(opts, tmp, arch, name, deb, native):
    """Another architecture's program and runtime depend on libc6 and
    libstdc++6, and every package of it only on packages of that
    architecture, as they are installed here with multiarch (never an
    amd64 host's 32-bit lib32 or libc6-i386)."""
    debs = built(opts, arch)
    depends = dependencies(capture("dpkg-deb", "-f", deb, "Depends").stdout.strip())
    if name != "liboddrun-dev":
        check({"libc6", "libstdc++6"} <= set(depends),
              f"{name} of {arch} depends on {depends}, not libc6 and libstdc++6")
    foreign = [d for d in depends if d not in debs and not is_installed(f"{d}:{arch}")]
    check(not foreign, f"{name} of {arch} depends on {foreign}, which are no packages "
                       f"of {arch} installed here (dpkg-shlibdeps read another "
                       "architecture's libraries)")


def lintian_case(opts, tmp):
    """lintian --pedantic on each other architecture's packages says nothing
    beyond the tags harness.lintian_tags allows, as for the native ones."""
    need("lintian")
    said = []
    for arch, _, _ in foreign_architectures():
        tags = harness.lintian_tags(*built(opts, arch).values())
        said.append(f"{arch}: {tags}")
    return "lintian says only " + "; ".join(said)


def refused_case(opts, tmp):
    """cpack -G DEB stops, says why and makes no package where it cannot
    make a right one: in a native build whose library folder is no folder
    of /usr/lib/ (lib itself, or one outside the prefix whose last part is
    the host's triplet), whose folder names no Debian architecture, or
    names one by a GNU triplet that is not its multiarch name (each said
    so), or names another architecture than its binaries' machine
    (lib/<another's triplet>), and
    in another architecture's build when that architecture's own libc6 and
    libstdc++6 are not installed (dpkg-shlibdeps would read the host's
    biarch ones, or none)."""
    arch = next(a for a, _, _ in foreign_architectures() if built(opts, a))
    # A native build, configured and built for each library folder as a
    # user would before packing.
    build, elsewhere = os.path.join(tmp, "build"), f"-DCMAKE_INSTALL_LIBDIR=lib/{multiarch(arch)}"
    native = multiarch(host_arch())
    # A GNU triplet of an architecture that is not its multiarch name.
    gnu_arch, gnu = "i386", "i686-linux-gnu"
    step("cmake", "-S", opts.source, "--preset", "deb", "-B", build)
    # dpkg-query as if that architecture's runtime were not installed.
    tools = os.path.join(tmp, "bin")
    os.makedirs(tools)
    with open(os.path.join(tools, "dpkg-query"), "w") as fake:
        fake.write(f'#!/bin/sh\ncase "$*" in *":{arch}") echo not-installed; exit 0;; esac\n'
                   f'exec {shutil.which("dpkg-query")} "$@"\n')
    os.chmod(os.path.join(tools, "dpkg-query"), 0o755)
    without = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"])
    ways = [
        (elsewhere, build, None, f"is not an ELF file of {arch}'s machine"),
        ("-DCMAKE_INSTALL_LIBDIR=lib", build, None,
         "/usr/lib, which is not a folder inside /usr/lib/"),
        (f"-DCMAKE_INSTALL_LIBDIR=/opt/lib/{native}", build, None,
         f"/opt/lib/{native}, which is not a folder inside /usr/lib/"),
        ("-DCMAKE_INSTALL_LIBDIR=lib/oddrun-os", build, None,
         "oddrun-os names no Debian architecture that dpkg-architecture knows"),
        (f"-DCMAKE_INSTALL_LIBDIR=lib/{gnu}", build, None,
         f"{gnu} is a GNU name of {gnu_arch}, whose multiarch folder is "
         f"/usr/lib/{multiarch(gnu_arch)}"),
        (f"{arch}'s build without libc6:{arch}",
         os.path.join(harness.fixture_folder(opts, PACKAGES), "oddrun", "build", f"deb-{arch}"),
         without, f"apt-get install libc6:{arch} libstdc++6:{arch}"),
    ]
    said = []
    for way, folder, env, message in ways:
        if way.startswith("-D"):
            step("cmake", way, build)
            step("cmake", "--build", build)
        out = os.path.join(tmp, "out", str(len(said)))
        result = capture("cpack", "-G", "DEB", "-B", out, cwd=folder, env=env)
        text = harness.refused(result, message, f"cpack -G DEB ({way})")
        made = glob.glob(os.path.join(out, "*.deb"))
        check(not made, f"cpack -G DEB ({way}) made {made}")
        said.append(f"{way}: " + text[text.index("CMake Error"):][:400])
    return "; ".join(said)


ROOT = "debian-root"


def mirror():
    """The host's Debian release and the Debian mirror apt uses here for it."""
    with open("/etc/os-release") as release:
        codename = re.search(r"^VERSION_CODENAME=(\S+)", release.read(), re.M).group(1)
    targets = step("apt-get", "indextargets", "--format",
                   "$(REPO_URI) $(LABEL) $(CODENAME)").stdout.splitlines()
    found = [line.split()[0] for line in targets if line.split()[1:] == ["Debian", codename]]
    check(found, f"apt uses no Debian mirror for {codename} here:\n{targets}")
    return codename, found[0]


def need_root():
    need("debootstrap")
    if os.geteuid() != 0:
        raise Skipped("a Debian root is made and entered as root (debootstrap, chroot)")


def root_case(opts, tmp):
    """A minimal Debian root of the host's release (debootstrap
    --variant=minbase) from the Debian mirror apt uses here: the fresh root
    each root case copies."""
    need_root()
    folder = harness.fixture_folder(opts, ROOT, fresh=True)
    codename, url = mirror()
    step("debootstrap", "--variant=minbase", codename, os.path.join(folder, "root"), url)
    return f"debootstrap --variant=minbase {codename} from {url}"


def fresh_root(opts, tmp):
    need_root()
    root = os.path.join(tmp, "root")
    step("cp", "-a", os.path.join(harness.fixture_folder(opts, ROOT), "root"), root)
    return root


def in_root(root, script, cwd="/"):
    """Runs a shell script as root inside the root, in a mount namespace of
    its own with /proc mounted; fails the case if it fails."""
    env = {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "LC_ALL": "C", "HOME": "/root",
           "DEBIAN_FRONTEND": "noninteractive"}
    return step("unshare", "--mount", "--fork", "sh", "-c",
                'mount -t proc proc "$1/proc" && exec chroot "$1" sh -c "cd \\"$2\\" && $3"',
                "sh", root, cwd, script, env=env)


def installed_in(root):
    """The root's packages as dpkg -l lists them, by "name:arch": its state
    ("ii " when installed)."""
    listing = in_root(root, "dpkg-query -W -f='${Package}:${Architecture} ${db:Status-Abbrev}\\n'").stdout
    return dict(line.split(" ", 1) for line in listing.splitlines())


def shown(state):
    """The packages of a root's state that the cases look for."""
    return {name: abbrev for name, abbrev in state.items()
            if re.match(r"(oddrun|liboddrun|libc6|libstdc\+\+6)", name)}


def placed(root, opts, arches):
    """The fixture's packages, native and of `arches`, copied to the root's
    /src/build/<preset>/, where the README's install lines find them."""
    for preset in ["deb"] + [f"deb-{a}" for a in arches]:
        os.makedirs(os.path.join(root, "src", "build", preset))
        for deb in built(opts, preset[4:] or None).values():
            shutil.copy(deb, os.path.join(root, "src", "build", preset))


def multiarch_case(opts, tmp):
    """In a fresh root, the README's apt-get line installs the native
    packages, then its line for another architecture's library packages,
    for each architecture the presets build for but the host's own: each
    architecture's liboddrun<major> and liboddrun-dev install beside the
    native ones, and all stay installed, with the program, the headers and
    each architecture's library in place; the native program then writes
    its transcript, run as a user."""
    arches = [a for a, _, _ in foreign_architectures()]
    root = fresh_root(opts, tmp)
    placed(root, opts, arches)
    lines = [readme(opts, "apt-get")] + [for_arch(opts, readme(opts, "deb-arch-install"), a)
                                         for a in arches]
    for line in lines:
        in_root(root, line.replace("apt-get install", "apt-get install -y -q", 1), cwd="/src")
    state = installed_in(root)
    runtime = harness.runtime_package(opts.version)
    wanted = [f"{name}:{host_arch()}" for name in ("oddrun", runtime, "liboddrun-dev")] + \
        [f"{name}:{a}" for a in arches for name in (runtime, "liboddrun-dev")]
    missing = [name for name in wanted if state.get(name) != "ii "]
    check(not missing, f"after {lines}, dpkg -l has {missing} not installed: {shown(state)}")
    files = ["usr/bin/oddrun"] + [f"usr/{h}" for h in harness.HEADERS] + \
        [f"usr/lib/{multiarch(a)}/liboddrun.so.{harness.major_of(opts.version)}"
         for a in [host_arch()] + arches]
    absent = [f for f in files if not os.path.isfile(os.path.join(root, f))]
    check(not absent, f"after {lines}, the root has no {absent}")
    run = harness.run([shutil.which("chroot"), "--userspec=nobody:nogroup", root, "/usr/bin/oddrun"],
                      env={"PATH": "/usr/bin:/bin"})
    check(run.status == 0 and run.out == transcript(b"\n"),
          f"the native program: status {run.status}, wrote {run.out[-200:]!r}, {run.err[-500:]!r}")
    return f"ran {lines}: {', '.join(wanted)} installed; the native program wrote the transcript"


def foreign_case(arch, emulators):
    def check_foreign(opts, tmp):
        """In a fresh root of its own, apt installs this architecture's
        oddrun and liboddrun<major>, and with them that architecture's libc6
        and libstdc++6; the installed program, run as a user under
        qemu-user with the root as its sysroot (-L), loads its library from
        the root and writes the transcript, exit status 0."""
        emulator = next(filter(None, map(shutil.which, emulators)), None)
        if emulator is None:
            raise Skipped(f"no {' or '.join(emulators)} (qemu-user)")
        root = fresh_root(opts, tmp)
        debs = built(opts, arch)
        runtime = harness.runtime_package(opts.version)
        os.makedirs(os.path.join(root, "src"))
        for name in ("oddrun", runtime):
            shutil.copy(debs[name], os.path.join(root, "src"))
        in_root(root, f"dpkg --add-architecture {arch} && apt-get update -q && "
                      "apt-get install -y -q --no-install-recommends /src/*.deb")
        state = installed_in(root)
        wanted = [f"{name}:{arch}" for name in ("oddrun", runtime, "libc6", "libstdc++6")]
        missing = [name for name in wanted if state.get(name) != "ii "]
        check(not missing, f"apt left {missing} not installed: {shown(state)}")
        program = [emulator, "-L", root, os.path.join(root, "usr", "bin", "oddrun")]
        loaded = harness.run(program[:3] + ["-E", "LD_TRACE_LOADED_OBJECTS=1"] + program[3:],
                             env=harness.as_a_user())
        library = re.search(rb"liboddrun\.so\.\d+ => (\S+)", loaded.out)
        check(library and os.path.isfile(root + library.group(1).decode()),
              f"the program's loader found no liboddrun in the root: {loaded.out!r}{loaded.err!r}")
        run = harness.run(program, env=harness.as_a_user())
        check(run.status == 0 and run.out == transcript(b"\n"),
              f"{' '.join(program)}: status {run.status}, wrote {run.out[-200:]!r}, "
              f"{run.err[-500:]!r}")
        return (f"{', '.join(wanted)} installed; {os.path.basename(emulator)} -L <root> "
                f"/usr/bin/oddrun (liboddrun from {library.group(1).decode()}) wrote the "
                "transcript, status 0")
    return check_foreign


CASES = {
    "packages": Case(check=packages_case, where="posix", label="debian", forms="static",
                     setup=PACKAGES),
    **{name: Case(check=each_foreign_package(check_one), where="posix", label="debian",
                  forms="static", needs=PACKAGES)
       for name, check_one in (("architecture", architecture_of), ("files", files_of),
                               ("control", control_members_of), ("machine", machine_of),
                               ("depends", depends_of))},
    "lintian": Case(check=lintian_case, where="posix", label="debian", forms="static",
                    needs=PACKAGES),
    "refused": Case(check=refused_case, where="posix", label="debian", forms="static",
                    needs=PACKAGES),
    "root": Case(check=root_case, where="posix", label="debian", forms="static", setup=ROOT),
    "multiarch": Case(check=multiarch_case, where="posix", label="debian", forms="static",
                      needs=f"{PACKAGES},{ROOT}"),
}
CASES.update({f"foreign_{arch}": Case(check=foreign_case(arch, emulators), where="posix",
                                      label="debian", forms="static",
                                      needs=f"{PACKAGES},{ROOT}")
              for arch, _, emulators in foreign_architectures()})


def without_roots(cases):
    """The cases but those that make a root or enter one: what runs on a
    host where a root cannot be entered in a mount namespace of its own
    (--list --no-roots, which tests/CMakeLists.txt asks for there)."""
    return {name: case for name, case in cases.items()
            if case.setup != ROOT and ROOT not in (case.needs or "").split(",")}


if __name__ == "__main__":
    listed = without_roots(CASES) if "--no-roots" in sys.argv[1:] else CASES
    sys.exit(harness.main(harness.in_temporary_folders(listed), __doc__, harness.BUILD_OPTIONS))
