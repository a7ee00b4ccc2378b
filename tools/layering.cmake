# The direction of dependencies between the folders of src/: a file may
# include headers of its own folder and of the folders listed for it. The
# build gives each library an include root with these folders alone
# (CMakeLists.txt), so that an include against it does not compile, and the
# layering test (check_layering.cmake) reads every include line against it.
set(allowed_console console)
set(allowed_terminal console terminal)
set(allowed_posix console terminal posix)
set(allowed_flow console flow)
set(allowed_calc console flow calc)
set(allowed_interface console flow interface)
set(allowed_shell console flow calc interface shell)
# The sizing model is pure: it sees nothing of ours but itself.
set(allowed_sizing sizing)
# selector runs the calculator's saved files through the sizing model.
set(allowed_selector console flow calc sizing selector)
# The web back end builds the programs the way shell/main.cpp and
# selector/main.cpp do.
set(allowed_web console terminal flow calc interface shell selector web)
# The entry point builds the POSIX back end and hands it to the screen loop.
set(allowed_shell_main ${allowed_shell} terminal posix)
set(allowed_selector_main ${allowed_selector} terminal posix)
