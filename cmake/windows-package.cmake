# make dist: dist/caldrin-VERSION-win32.zip with the program, the README and
# the Lua modules and dumper scripts that ship with it.
install(TARGETS caldrin RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
# The Lua files of both folders and their subfolders; a folder only comes
# with a file in it, so the zip carries no empty folders.
file(GLOB_RECURSE _shipped RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/lua/*.lua
    ${PROJECT_SOURCE_DIR}/dumpers/*.lua)
foreach(_file IN LISTS _shipped)
    get_filename_component(_folder ${_file} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${_file} DESTINATION ${_folder})
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME caldrin)
set(CPACK_PACKAGE_FILE_NAME caldrin-${PROJECT_VERSION}-win32)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
