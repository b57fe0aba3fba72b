# Makes a package's changelog from the project's, in Debian's form or, with -DFORMAT=rpm, as an
# RPM's %changelog:
#
#   cmake -DCHANGELOG=CHANGELOG.md -DOUT=changelog -DVERSION=1.0.0
#         "-DMAINTAINER=Name <address>" [-DFORMAT=rpm] -P changelog.cmake
#
# CHANGELOG.md: an entry per version, newest first, each a heading "## VERSION (YYYY-MM-DD)" and items
# "- ...", an item's further lines indented by two spaces. "## Unreleased" is left out (in no package
# yet); the newest entry left must be VERSION's, the version built. Each becomes one of Debian's, the
# items as "  * ", or of RPM's, "* Www Mmm DD YYYY MAINTAINER - VERSION-1" and the items as "- ". The
# backquotes of code are dropped.
cmake_minimum_required(VERSION 3.25)
set(days Sun Mon Tue Wed Thu Fri Sat)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(offsets 0 3 2 5 0 3 5 1 4 6 2 4) # of each month, for the day of the week

file(READ "${CHANGELOG}" rest)
# An empty heading after the last entry ends the last entry's body and the loop.
string(REPLACE "`" "" rest "\n${rest}\n## ")
if(FORMAT STREQUAL "rpm")
  string(REPLACE "%" "%%" rest "${rest}") # no macro of rpm's in it
endif()
set(out "")
while(rest MATCHES "\n## ([^\n]+)(.*)")
  set(heading "${CMAKE_MATCH_1}")
  set(rest "${CMAKE_MATCH_2}")
  string(FIND "${rest}" "\n## " end)
  string(SUBSTRING "${rest}" 0 ${end} body)
  string(SUBSTRING "${rest}" ${end} -1 rest)
  if(heading STREQUAL "Unreleased")
    continue()
  endif()
  if(NOT heading MATCHES "^([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
    message(FATAL_ERROR "${CHANGELOG}: not \"## VERSION (YYYY-MM-DD)\": ## ${heading}")
  endif()
  set(version ${CMAKE_MATCH_1})
  set(y ${CMAKE_MATCH_2})
  set(dd ${CMAKE_MATCH_4})
  math(EXPR m "1${CMAKE_MATCH_3} - 101") # 0 for January
  if(out STREQUAL "" AND NOT version STREQUAL VERSION)
    message(FATAL_ERROR "${CHANGELOG}: the newest entry is ${version}'s, not ${VERSION}'s, the version being built")
  endif()
  # The day of the week (Sakamoto's method: January and February count in the year before).
  list(GET offsets ${m} offset)
  math(EXPR yw "${y} - 1 + (${m} + 10) / 12")
  math(EXPR w "(${yw} + ${yw} / 4 - ${yw} / 100 + ${yw} / 400 + ${offset} + 1${dd} - 100) % 7")
  list(GET days ${w} day)
  list(GET months ${m} month)

  string(STRIP "${body}" body)
  if("\n${body}" MATCHES "\n([^- ]|-[^ ]| [^ ])")
    message(FATAL_ERROR "${CHANGELOG}: in ${version}'s entry, not an item \"- ...\" or its further line")
  endif()
  if(NOT out STREQUAL "")
    string(APPEND out "\n")
  endif()
  if(FORMAT STREQUAL "rpm")
    string(APPEND out "* ${day} ${month} ${dd} ${y} ${MAINTAINER} - ${version}-1\n${body}\n")
  else()
    string(REGEX REPLACE "\n  " "\n    " body "\n${body}")
    string(REGEX REPLACE "\n- " "\n  * " body "${body}")
    string(APPEND out "plom (${version}) unstable; urgency=medium\n${body}\n\n"
                      " -- ${MAINTAINER}  ${day}, ${dd} ${month} ${y} 00:00:00 +0000\n")
  endif()
endwhile()
if(out STREQUAL "")
  message(FATAL_ERROR "${CHANGELOG}: no entry for ${VERSION}")
endif()
file(WRITE "${OUT}" "${out}")
