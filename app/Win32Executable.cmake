# SPDX-License-Identifier: MIT
# The program for Windows: a static GUI executable whose icon, form definition
# and pictures are resources built in by windres, each stored under the name
# the layer asks for (a form's definition under its class name, a picture
# under its file name).
set(picture_resources "")
foreach(picture IN LISTS pictures)
    get_filename_component(name ${picture} NAME)
    string(APPEND picture_resources "${name} RCDATA \"${picture}\"\n")
endforeach()
configure_file(udplamp.manifest.in ${CMAKE_CURRENT_BINARY_DIR}/udplamp.manifest @ONLY)
configure_file(udplamp.rc.in ${CMAKE_CURRENT_BINARY_DIR}/udplamp.rc @ONLY)

add_executable(udplamp WIN32 main.cpp ${CMAKE_CURRENT_BINARY_DIR}/udplamp.rc)
# windres sees no change in the files the resource script names.
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/udplamp.rc PROPERTIES OBJECT_DEPENDS
    "${CMAKE_CURRENT_BINARY_DIR}/udplamp.manifest;${PROJECT_SOURCE_DIR}/resources/udplamp.ico;${form_definition};${pictures}")
target_link_libraries(udplamp PRIVATE udplamp_form udplamp_backend_win32)
# Nothing beyond Windows' own libraries at run time. Marked aware of Remote
# Desktop sessions, so that Windows runs it there without the compatibility
# layer for old programs. Its headers name Vista (6.0), the oldest Windows it
# runs on, as the system it needs, rather than the linker's NT 4 (32-bit) or
# Server 2003 (64-bit): an older Windows refuses it at once instead of failing
# on a missing call.
target_link_options(udplamp PRIVATE -static -s -Wl,--tsaware
    -Wl,--major-subsystem-version,6,--minor-subsystem-version,0,--major-os-version,6,--minor-os-version,0)
install(TARGETS udplamp RUNTIME DESTINATION bin)
