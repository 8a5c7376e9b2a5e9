# Installing. The app folder holds both programs and help.htm, and the operator's pcfg.dat
# and gacfg.dat beside them: each program takes its app folder from where its executable
# lies, links included. Links in bin/ start them from the PATH; the desktop entry and the
# icon put the desktop program into the desktop's menus; `man kolvane-gen` finds the
# batch command's manual page, and `man kolvane-lists.ini` that of lists.ini.
set(KOLVANE_APP_FOLDER "lib/kolvane" CACHE STRING
    "The app folder, relative to the install prefix")
if(IS_ABSOLUTE "${KOLVANE_APP_FOLDER}")
    message(FATAL_ERROR "KOLVANE_APP_FOLDER must be relative to the install prefix")
endif()

set(kolvanePrograms kolvane-gen)
if(KOLVANE_BUILD_GUI)
    list(APPEND kolvanePrograms kolvane)
endif()
install(TARGETS ${kolvanePrograms} RUNTIME DESTINATION "${KOLVANE_APP_FOLDER}")

foreach(program IN LISTS kolvanePrograms)
    install(CODE "
        set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\")
        message(STATUS \"Installing: \${link} -> ../${KOLVANE_APP_FOLDER}/${program}\")
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
        file(CREATE_LINK \"../${KOLVANE_APP_FOLDER}/${program}\" \"\${link}\" SYMBOLIC)
    ")
endforeach()

install(FILES "${PROJECT_SOURCE_DIR}/cli/kolvane-gen.1" DESTINATION share/man/man1)
install(FILES "${PROJECT_SOURCE_DIR}/cli/kolvane-lists.ini.5" DESTINATION share/man/man5)

# The systemd units of the nightly run and of the run when a list changes. Below the
# prefix, so that /usr/local puts them where systemd looks (/usr/local/lib/systemd/system);
# under another prefix `systemctl link` or a copy into /etc/systemd/system finds them.
set(KOLVANE_SYSTEMD_UNIT_DIR "lib/systemd/system" CACHE STRING
    "The folder of the systemd units, relative to the install prefix")
set(serviceUnit "${PROJECT_BINARY_DIR}/install/kolvane-gen@.service")
install(CODE "
    set(KOLVANE_GEN \"\${CMAKE_INSTALL_PREFIX}/${KOLVANE_APP_FOLDER}/kolvane-gen\")
    configure_file(\"${PROJECT_SOURCE_DIR}/cli/systemd/kolvane-gen@.service.in\"
                   \"${serviceUnit}\" @ONLY)
")
install(FILES "${serviceUnit}" "${PROJECT_SOURCE_DIR}/cli/systemd/kolvane-gen@.timer"
              "${PROJECT_SOURCE_DIR}/cli/systemd/kolvane-gen@.path"
        DESTINATION "${KOLVANE_SYSTEMD_UNIT_DIR}")

if(KOLVANE_BUILD_GUI)
    install(FILES "${PROJECT_SOURCE_DIR}/app/help.htm" DESTINATION "${KOLVANE_APP_FOLDER}")
    install(FILES "${PROJECT_SOURCE_DIR}/app/kolvane.svg"
            DESTINATION share/icons/hicolor/scalable/apps)
    # The entry names the program by its full path, which is known only once the prefix
    # is, at install time.
    set(desktopEntry "${PROJECT_BINARY_DIR}/install/kolvane.desktop")
    install(CODE "
        set(kolvaneProgram \"\${CMAKE_INSTALL_PREFIX}/${KOLVANE_APP_FOLDER}/kolvane\")
        configure_file(\"${PROJECT_SOURCE_DIR}/app/kolvane.desktop.in\" \"${desktopEntry}\"
                       @ONLY)
    ")
    install(FILES "${desktopEntry}" DESTINATION share/applications)
endif()
