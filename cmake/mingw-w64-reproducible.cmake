# SPDX-License-Identifier: MIT
# Two builds of the same sources make the same bytes, wherever the tree is and
# whenever they run: the tree's folder is written as "." wherever a file's name
# lands in the output (assertions, debug info), and the linker leaves the PE
# header's date at zero instead of the time of the link. The toolchain files
# include this, so that it holds for libjpeg-turbo's build as for udplamp's.
get_filename_component(udplamp_tree "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_C_FLAGS_INIT "-ffile-prefix-map=${udplamp_tree}=.")
set(CMAKE_CXX_FLAGS_INIT "-ffile-prefix-map=${udplamp_tree}=.")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
