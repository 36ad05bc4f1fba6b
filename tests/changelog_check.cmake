# The changelog's reader (packaging/release.cmake), handed changelogs made of new entries above the
# project's own: each is taken with the date it gives, or refused with the words that name its fault.
# Then a changelog dated on the first and the last day of every month of years around leap days and
# the turns of centuries, each weekday as date(1) gives it, is taken whole.
#   cmake -DSOURCE_DIR=<source tree> -DWORK_DIR=<scratch folder, removed at the end> -P tests/changelog_check.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/read.cmake" "include(\"${SOURCE_DIR}/packaging/release.cmake\")
qh_read_releases(\"\${CHANGELOG}\" \"\${VERSION}\")
message(\"date \${QH_RELEASE_DATE}\")
")
file(READ "${SOURCE_DIR}/CMakeLists.txt" top)
string(REGEX MATCH "project\\(quillhaven VERSION ([^ ]+) " found "${top}")
set(version "${CMAKE_MATCH_1}")
file(READ "${SOURCE_DIR}/packaging/changelog.in" shipped)
set(failures 0)

# The changelog's text: "VERSION|Day, DD Mon YYYY HH:MM:SS +ZZZZ" entries, newest first.
function(entries out)
  set(text "")
  foreach(e IN LISTS ARGN)
    string(REPLACE "|" ";" parts "${e}")
    list(GET parts 0 v)
    list(GET parts 1 stamp)
    string(APPEND text "quillhaven (${v}) unstable; urgency=medium\n\n  * Changes.\n\n -- @QH_PACKAGE_MAINTAINER@  ${stamp}\n\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# check(NAME TEXT VERSION EXPECT): EXPECT is "=YYYY-MM-DD" for a changelog taken with that date, or
# words its refusal must hold.
function(check name text at expect)
  file(WRITE "${WORK_DIR}/changelog" "${text}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DCHANGELOG=${WORK_DIR}/changelog -DVERSION=${at} -P "${WORK_DIR}/read.cmake"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n]+" " " err "${err}")
  set(bad "")
  if(expect MATCHES "^=(.*)")
    set(date "${CMAKE_MATCH_1}")
    if(NOT status EQUAL 0 OR NOT err MATCHES "date ${date}")
      set(bad "was to be taken with the date ${date}")
    endif()
  elseif(status EQUAL 0)
    set(bad "was taken")
  else()
    string(FIND "${err}" "${expect}" at_words)
    if(at_words EQUAL -1)
      set(bad "was refused without the words \"${expect}\"")
    endif()
  endif()
  if(bad)
    message(SEND_ERROR "${name}: the changelog ${bad}; the reader said: ${err}")
  endif()
endfunction()

set(bumped "${version}.1")
set(time "12:00:00 +0000")
# The project's changelog as it is, and with a new version above it.
check("the project's changelog" "${shipped}" "${version}" "=")
check("a new version without its entry" "${shipped}" "${bumped}"
      "opens on version ${version}, but the project's version is ${bumped}")
foreach(case
    "a new entry|Fri, 1 Jan 2100|=2100-01-01"
    "a leap day|Tue, 29 Feb 2028|=2028-02-29"
    "a fourth century's leap day|Tue, 29 Feb 2400|=2400-02-29"
    "a date before the entry below|Mon, 1 Jan 1900|after the newer entry above it (1900-01-01)"
    "31 April|Fri, 31 Apr 2100|is dated 31 Apr 2100 12:00:00, which is no such day"
    "29 February out of a leap year|Mon, 29 Feb 2027|is dated 29 Feb 2027 12:00:00, which is no such day"
    "29 February of a century's year|Mon, 29 Feb 2100|is dated 29 Feb 2100 12:00:00, which is no such day"
    "day 0|Fri, 0 Jan 2100|is dated 0 Jan 2100 12:00:00, which is no such day"
    "day 32|Fri, 32 Jan 2100|is dated 32 Jan 2100 12:00:00, which is no such day"
    "no such month|Fri, 1 Jum 2100|is dated in \"Jum\", which is no month's short name"
    "the wrong weekday|Mon, 1 Jan 2100|is dated Mon, 1 Jan 2100, but that day is a Friday (Fri)"
    "no weekday|Fre, 1 Jan 2100|is dated Fre, 1 Jan 2100, but that day is a Friday (Fri)"
    "the leap day's weekday|Mon, 29 Feb 2028|but that day is a Tuesday (Tue)")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 day)
  list(GET parts 2 expect)
  entries(top "${bumped}|${day} ${time}")
  check("${name}" "${top}${shipped}" "${bumped}" "${expect}")
endforeach()
foreach(stamp "Fri, 1 Jan 2100 24:00:00 +0000" "Fri, 1 Jan 2100 23:60:00 +0000" "Fri, 1 Jan 2100 23:59:60 +0000")
  entries(top "${bumped}|${stamp}")
  string(REGEX MATCH "[0-9:]+ \\+" clock "${stamp}")
  string(REPLACE " +" "" clock "${clock}")
  check("the time ${clock}" "${top}${shipped}" "${bumped}" "is dated 1 Jan 2100 ${clock}, which is no such day or time")
endforeach()
# Versions: each entry's lower than the one above it, and of a project's form.
entries(top "${version}|Fri, 1 Jan 2100 ${time}")
check("a second entry of the version" "${top}${shipped}" "${version}" "version ${version} has a second entry")
string(REGEX MATCH "^[0-9]+" major "${version}")
math(EXPR lower "${major} - 1")
entries(top "${lower}.9|Fri, 1 Jan 2100 ${time}")
check("a version lower than the one below" "${top}${shipped}" "${lower}.9"
      "version ${version} is not lower than ${lower}.9, the entry above it")
entries(top "${version}.0|Fri, 1 Jan 2100 ${time}")
check("a version equal to the one below" "${top}${shipped}" "${version}.0"
      "version ${version} is not lower than ${version}.0")
entries(top "${bumped}~rc1|Fri, 1 Jan 2100 ${time}")
check("a version not of numbers" "${top}${shipped}" "${bumped}~rc1" "version ${bumped}~rc1 is not one to four numbers")

# Every month's first and last day in years around leap days and the turns of centuries, newest
# first under falling versions, each with the weekday date(1) gives.
set(days "")
foreach(year RANGE 1999 2004)
  list(APPEND years ${year})
endforeach()
list(APPEND years 2026 2027 2028 2099 2100 2101 2399 2400 2401)
foreach(year IN LISTS years)
  foreach(month RANGE 1 12)
    if(month LESS 10)
      set(month "0${month}")
    endif()
    string(APPEND days "${year}-${month}-01\n${year}-${month}-01 +1 month -1 day\n")
  endforeach()
endforeach()
file(WRITE "${WORK_DIR}/days" "${days}")
execute_process(COMMAND env LC_ALL=C TZ=UTC date -f "${WORK_DIR}/days" "+%a, %-d %b %Y"
                RESULT_VARIABLE status OUTPUT_VARIABLE stamps)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "date(1) could not read the days")
endif()
string(STRIP "${stamps}" stamps)
string(REPLACE "\n" ";" stamps "${stamps}")
list(REVERSE stamps)
list(LENGTH stamps count)
set(listed "")
set(n ${count})
foreach(stamp IN LISTS stamps)
  list(APPEND listed "9.${n}|${stamp} ${time}")
  math(EXPR n "${n} - 1")
endforeach()
entries(calendar ${listed})
check("${count} days of the calendar" "${calendar}" "9.${count}" "=2401-12-31")

file(REMOVE_RECURSE "${WORK_DIR}")
