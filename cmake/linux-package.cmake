# Installing the Linux program (cmake --install, make install) and its Debian
# package (make deb). The program finds its scripts beside itself in a build
# tree and in ../share/caldrin once installed, so the tree below mirrors the
# build tree's dumpers/ and lua/ folders under share/caldrin.
include(GNUInstallDirs)

install(TARGETS caldrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET caldrin-devsim)
    install(TARGETS caldrin-devsim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

file(GLOB_RECURSE _shipped RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/dumpers/*.lua ${PROJECT_SOURCE_DIR}/lua/*.lua)
foreach(_file IN LISTS _shipped)
    get_filename_component(_folder ${_file} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/caldrin/${_folder})
endforeach()

# Manual pages go compressed, as Debian's tools expect; -n keeps the bytes
# the same from one build to the next.
set(_manuals)
foreach(_page caldrin.1 caldrin-devsim.1)
    set(_output ${CMAKE_BINARY_DIR}/man/${_page}.gz)
    add_custom_command(OUTPUT ${_output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND sh -c "gzip -9n < '${PROJECT_SOURCE_DIR}/docs/man/${_page}' > '${_output}'"
        DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/${_page}
        VERBATIM)
    list(APPEND _manuals ${_output})
endforeach()
set(_changelog ${CMAKE_BINARY_DIR}/man/changelog.gz)
add_custom_command(OUTPUT ${_changelog}
    COMMAND sh -c "gzip -9n < '${PROJECT_SOURCE_DIR}/docs/changelog' > '${_changelog}'"
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/changelog
    VERBATIM)
add_custom_target(caldrin_manuals ALL DEPENDS ${_manuals} ${_changelog})
install(FILES ${_manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

file(GLOB _docs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${_docs} ${PROJECT_SOURCE_DIR}/docs/copyright ${_changelog}
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The demonstration cartridge, so the installed emulator has something to
# serve: assembled from the demo's source with the cc65 tools.
find_program(CA65 ca65)
find_program(LD65 ld65)
if(CA65 AND LD65)
    set(_demo_dir ${CMAKE_BINARY_DIR}/demo-cartridge)
    add_custom_command(OUTPUT ${_demo_dir}/demo.nes
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_demo_dir}
        COMMAND ${CA65} -o ${_demo_dir}/demo.o ${PROJECT_SOURCE_DIR}/emulator/demo/demo.s
        COMMAND ${LD65} -C ${PROJECT_SOURCE_DIR}/emulator/demo/demo.cfg -o ${_demo_dir}/demo.nes ${_demo_dir}/demo.o
        DEPENDS ${PROJECT_SOURCE_DIR}/emulator/demo/demo.s ${PROJECT_SOURCE_DIR}/emulator/demo/demo.cfg
        VERBATIM)
    add_custom_target(caldrin_demo_cartridge ALL DEPENDS ${_demo_dir}/demo.nes)
    install(FILES ${_demo_dir}/demo.nes DESTINATION ${CMAKE_INSTALL_DATADIR}/caldrin/demo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME caldrin)
set(CPACK_PACKAGE_VENDOR "Caldrin developers")
set(CPACK_PACKAGE_CONTACT "Caldrin developers <caldrin@example.org>")
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (Lua 5.1, FUSE 3, the C++ runtime) become
# dependencies through dpkg-shlibdeps; the emulator also wants fusermount3.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fuse3)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack indents the lines after the summary and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"host program for a Famicom/NES and PC Engine cartridge dumper
Caldrin drives a cartridge dumper that shows itself as a removable drive:
it shows, saves and writes cartridge memory through the drive's files, and
runs Lua 5.1 scripts that dump whole Famicom/NES cartridges to iNES images,
PC Engine HuCards to .pce images, and back up or restore battery RAM.

caldrin-devsim mounts a cartridge image as a dumper drive (FUSE), so the
program and its scripts can be tried without the hardware; a small
demonstration cartridge comes with it.")
include(CPack)
