# The 32-bit x86 deliverables: gcc -m32 against Debian's i386 multiarch libraries.
# Configure with -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i386.cmake -DCORVANE_BITS=32.
#
# -m32 goes into the INIT flags so that CMake's own compiler probes, and every find_package
# and find_library after them, see the i386 compiler; the x86-64 library folders are hidden
# from the searches and pkg-config reads only the i386 .pc files. The libraries live in the
# host's own folders, so there is no separate root to search.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

# SSE arithmetic as in the x86-64 build (not x87), so both products compute the same samples.
set(corvane_i386_flags "-m32 -msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "${corvane_i386_flags}")
set(CMAKE_CXX_FLAGS_INIT "${corvane_i386_flags}")
set(CMAKE_ASM_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")

set(CMAKE_IGNORE_PATH
    /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu
    /usr/lib/x86_64-linux-gnu/cmake /usr/lib/x86_64-linux-gnu/pkgconfig)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
