# The releases, read from the Debian changelog (packaging/changelog.in): each entry opens on
# "quillhaven (VERSION) ..." and closes on " -- @QH_PACKAGE_MAINTAINER@  Day, DD Mon YYYY HH:MM:SS +ZZZZ".
# The newest entry must be the project's version: a new version brings its own entry and date, so
# the man page, the metainfo and the packages never carry an older release's date under a new number.
#   qh_read_releases(CHANGELOG VERSION) sets, in the caller's scope:
#     QH_RELEASE_DATE      the newest entry's date, YYYY-MM-DD
#     QH_RELEASE_VERSIONS  every entry's version, newest first
#     QH_RELEASE_DATES     their dates, in the same order
# and stops with an error naming the file and line when the changelog does not open on VERSION, or
# when an entry's version is not numbers between dots (as a project's version is) or not lower than
# the entry's above it, or its date is missing, impossible (31 Apr, 29 Feb 2027, 24:00:00), given the
# wrong weekday, or later than the entry's above it.
# Read by the build and, in script mode, by scripts/install-check.sh: the function keeps the
# policies of its definition.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
function(qh_read_releases changelog version)
  file(STRINGS "${changelog}" lines)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(month_days 31 28 31 30 31 30 31 31 30 31 30 31)
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(weekday_names Sunday Monday Tuesday Wednesday Thursday Friday Saturday)
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)  # for the weekday of a date, below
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
      if(NOT open MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
        message(FATAL_ERROR "${changelog}:${line_number}: the entry's version ${open} is not one to four numbers "
                            "between dots, as the project's version is")
      endif()
      if(open IN_LIST versions)
        message(FATAL_ERROR "${changelog}:${line_number}: version ${open} has a second entry")
      endif()
      list(LENGTH versions count)
      if(count GREATER 0)
        math(EXPR last "${count} - 1")
        list(GET versions ${last} newer)
        if(NOT open VERSION_LESS newer)
          message(FATAL_ERROR "${changelog}:${line_number}: version ${open} is not lower than ${newer}, the entry "
                              "above it: the newest entry comes first")
        endif()
      endif()
    elseif(line MATCHES "^ -- ")
      if(open STREQUAL "")
        message(FATAL_ERROR "${changelog}:${line_number}: a closing line with no entry above it")
      endif()
      if(NOT line MATCHES "  ([A-Z][a-z][a-z]), ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) [-+][0-9][0-9][0-5][0-9]$")
        message(FATAL_ERROR "${changelog}:${line_number}: the entry of ${open} has no date of the form "
                            "\"Tue, 15 Dec 2026 12:00:00 +0000\" after two spaces")
      endif()
      set(weekday "${CMAKE_MATCH_1}")
      set(day "${CMAKE_MATCH_2}")
      set(month_name "${CMAKE_MATCH_3}")
      set(year "${CMAKE_MATCH_4}")
      set(hour "${CMAKE_MATCH_5}")
      set(minute "${CMAKE_MATCH_6}")
      set(second "${CMAKE_MATCH_7}")
      list(FIND months "${month_name}" month)
      if(month EQUAL -1)
        message(FATAL_ERROR "${changelog}:${line_number}: the entry of ${open} is dated in \"${month_name}\", "
                            "which is no month's short name (Jan ... Dec)")
      endif()
      list(GET month_days ${month} last_day)
      math(EXPR by4 "${year} % 4")
      math(EXPR by100 "${year} % 100")
      math(EXPR by400 "${year} % 400")
      if(month EQUAL 1 AND by4 EQUAL 0 AND (NOT by100 EQUAL 0 OR by400 EQUAL 0))
        set(last_day 29)  # a leap year
      endif()
      if(day LESS 1 OR day GREATER last_day OR year LESS 1 OR hour GREATER 23 OR minute GREATER 59 OR second GREATER 59)
        message(FATAL_ERROR "${changelog}:${line_number}: the entry of ${open} is dated ${day} ${month_name} "
                            "${year} ${hour}:${minute}:${second}, which is no such day or time")
      endif()
      # The weekday of the date (0 Sunday) in the Gregorian calendar, the year counted from March.
      list(GET month_offsets ${month} offset)
      set(y "${year}")
      if(month LESS 2)
        math(EXPR y "${y} - 1")
      endif()
      math(EXPR dow "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
      list(GET weekdays ${dow} right_weekday)
      if(NOT weekday STREQUAL right_weekday)
        list(GET weekday_names ${dow} right_name)
        message(FATAL_ERROR "${changelog}:${line_number}: the entry of ${open} is dated ${weekday}, ${day} "
                            "${month_name} ${year}, but that day is a ${right_name} (${right_weekday})")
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
