# Sets QH_PACKAGE_MAINTAINER ("Name <address>") when it is empty, from the environment as Debian's
# tools (dch, debchange) read it:
#   - the address is DEBEMAIL, else EMAIL; either may be "Name <address>", whose name is then taken
#     when neither DEBFULLNAME nor NAME is set;
#   - the name is DEBFULLNAME, else NAME, else that of the address's own form, else the account's full
#     name from the password database, else "Quillhaven packager";
#   - with no address set, it is the building account at this host (no public address: lintian says
#     so, and the README asks packagers to set DEBEMAIL).
if(NOT QH_PACKAGE_MAINTAINER)
  set(qh_mail "$ENV{DEBEMAIL}")
  if(qh_mail STREQUAL "")
    set(qh_mail "$ENV{EMAIL}")
  endif()
  set(qh_name "$ENV{DEBFULLNAME}")
  if(qh_name STREQUAL "")
    set(qh_name "$ENV{NAME}")
  endif()
  string(STRIP "${qh_mail}" qh_mail)
  if(qh_mail MATCHES "^(.*)<([^<>]+)>$")
    set(qh_mail "${CMAKE_MATCH_2}")
    string(STRIP "${CMAKE_MATCH_1}" qh_mail_name)
    if(qh_name STREQUAL "")
      set(qh_name "${qh_mail_name}")
    endif()
  endif()
  string(STRIP "${qh_mail}" qh_mail)
  execute_process(COMMAND id -un OUTPUT_VARIABLE qh_account OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(qh_mail STREQUAL "")
    execute_process(COMMAND hostname -f OUTPUT_VARIABLE qh_host OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(qh_host STREQUAL "")
      cmake_host_system_information(RESULT qh_host QUERY HOSTNAME)
    endif()
    set(qh_mail "${qh_account}@${qh_host}")
  endif()
  if(qh_name STREQUAL "" AND NOT qh_account STREQUAL "")
    # The full name is the password entry's fifth field up to its first comma.
    execute_process(COMMAND getent passwd "${qh_account}" OUTPUT_VARIABLE qh_entry OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
    string(REPLACE ":" ";" qh_fields "${qh_entry}")
    list(LENGTH qh_fields qh_count)
    if(qh_count GREATER 4)
      list(GET qh_fields 4 qh_gecos)
      string(REGEX REPLACE ",.*" "" qh_gecos "${qh_gecos}")
      string(STRIP "${qh_gecos}" qh_name)
    endif()
  endif()
  if(qh_name STREQUAL "")
    set(qh_name "Quillhaven packager")
  endif()
  set(QH_PACKAGE_MAINTAINER "${qh_name} <${qh_mail}>")
endif()
