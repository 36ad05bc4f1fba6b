# The releases, read from the Debian changelog (packaging/changelog.in): each entry opens on
# "quillhaven (VERSION) ..." and closes on " -- @QH_PACKAGE_MAINTAINER@  Day, DD Mon YYYY HH:MM:SS +ZZZZ".
# The newest entry must be the project's version: a new version brings its own entry and date, so
# the man page, the metainfo and the packages never carry an older release's date under a new number.
#   qh_read_releases(CHANGELOG VERSION) sets, in the caller's scope:
#     QH_RELEASE_DATE      the newest entry's date, YYYY-MM-DD
#     QH_RELEASE_VERSIONS  every entry's version, newest first
#     QH_RELEASE_DATES     their dates, in the same order
# and stops with an error naming the file when the changelog does not open on VERSION, or when an
# entry has no date, a version twice, or a date later than the entry above it.
# Read by the build and, in script mode, by scripts/install-check.sh: the function keeps the
# policies of its definition.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
function(qh_read_releases changelog version)
  file(STRINGS "${changelog}" lines)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(versions "")
  set(dates "")
  set(open "")  # the version whose entry awaits its closing line
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(line MATCHES "^quillhaven \\(([^)]+)\\) ")
      if(NOT open STREQUAL "")
        message(FATAL_ERROR "${changelog}:${line_number}: a new entry begins before the entry of ${open} has "
                            "its closing line with the date")
      endif()
      set(open "${CMAKE_MATCH_1}")
      if(open IN_LIST versions)
        message(FATAL_ERROR "${changelog}:${line_number}: version ${open} has a second entry")
      endif()
    elseif(line MATCHES "^ -- ")
      if(open STREQUAL "")
        message(FATAL_ERROR "${changelog}:${line_number}: a closing line with no entry above it")
      endif()
      if(NOT line MATCHES "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) [0-9][0-9]:[0-9][0-9]:[0-9][0-9] [-+][0-9][0-9][0-9][0-9]$")
        message(FATAL_ERROR "${changelog}:${line_number}: the entry of ${open} has no date of the form "
                            "\"Tue, 15 Dec 2026 12:00:00 +0000\" after two spaces")
      endif()
      set(day "${CMAKE_MATCH_1}")
      set(year "${CMAKE_MATCH_3}")
      list(FIND months "${CMAKE_MATCH_2}" month)
      if(month EQUAL -1 OR day LESS 1 OR day GREATER 31)
        message(FATAL_ERROR "${changelog}:${line_number}: the entry of ${open} has no such date")
      endif()
      math(EXPR month "${month} + 1")
      string(LENGTH "${day}" length)
      if(length EQUAL 1)
        set(day "0${day}")
      endif()
      if(month LESS 10)
        set(month "0${month}")
      endif()
      set(date "${year}-${month}-${day}")
      list(LENGTH dates count)
      if(count GREATER 0)
        math(EXPR last "${count} - 1")
        list(GET dates ${last} newer)
        if(date STRGREATER newer)
          message(FATAL_ERROR "${changelog}:${line_number}: the entry of ${open} is dated ${date}, after the "
                              "newer entry above it (${newer})")
        endif()
      endif()
      list(APPEND versions "${open}")
      list(APPEND dates "${date}")
      set(open "")
    endif()
  endforeach()
  if(NOT open STREQUAL "")
    message(FATAL_ERROR "${changelog}: the entry of ${open} has no closing line with the date")
  endif()
  if(NOT versions)
    message(FATAL_ERROR "${changelog}: no entry; the changelog must open on version ${version}")
  endif()
  list(GET versions 0 newest)
  if(NOT newest STREQUAL version)
    message(FATAL_ERROR "${changelog} opens on version ${newest}, but the project's version is ${version}: a new "
                        "version needs its own entry, its changes and its date, at the top of the changelog")
  endif()
  list(GET dates 0 newest_date)
  set(QH_RELEASE_DATE "${newest_date}" PARENT_SCOPE)
  set(QH_RELEASE_VERSIONS "${versions}" PARENT_SCOPE)
  set(QH_RELEASE_DATES "${dates}" PARENT_SCOPE)
endfunction()
cmake_policy(POP)
