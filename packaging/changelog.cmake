# Makes a package's changelog from the project's changelog, in Debian's form
# or, with -DFORMAT=rpm, as an RPM's %changelog:
#
#   cmake -DCHANGELOG=CHANGELOG.md -DOUT=changelog -DVERSION=1.0.0
#         "-DMAINTAINER=Name <address>" [-DFORMAT=rpm] -P changelog.cmake
#
# CHANGELOG.md holds one entry per version, newest first, each a heading
# "## VERSION (YYYY-MM-DD)" and a list of items "- ...", an item's further
# lines indented by two spaces. An entry headed "## Unreleased" is left out:
# it is not in any package yet. The newest entry left must be VERSION's, the
# version being built. Each entry becomes one of Debian's, of that version
# and date, with the items as "  * ", or one of RPM's ("* Www Mmm DD YYYY
# MAINTAINER - VERSION-1", the items as "- "); the backquotes of code are
# dropped.
cmake_minimum_required(VERSION 3.25)

# The day of the week of a date, 0 for Sunday (Sakamoto's method).
function(weekday year month day out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR w "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(${out} ${w} PARENT_SCOPE)
endfunction()

set(item "  * ")
set(indent "    ")
if(FORMAT STREQUAL "rpm")
  set(item "- ")
  set(indent "  ")
endif()
set(days Sun Mon Tue Wed Thu Fri Sat)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)

# The file's lines as a list, every line kept: the characters that a CMake
# list takes for its own stand in for themselves until the text is written.
file(READ "${CHANGELOG}" lines)
string(REPLACE ";" "@semicolon@" lines "${lines}")
string(REPLACE "[" "@open@" lines "${lines}")
string(REPLACE "]" "@close@" lines "${lines}")
string(REGEX REPLACE "\n$" "" lines "${lines}")
string(REPLACE "\n" ";" lines "${lines}")
set(text "")
set(entry "")    # the version of the entry being read, or "" before the first
set(skipping NO) # in an Unreleased entry
set(trailer "")  # the closing line of the entry being read
set(number 0)
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  if(line MATCHES "^## ")
    string(APPEND text "${trailer}")
    set(trailer "")
    if(line STREQUAL "## Unreleased")
      set(skipping YES)
      continue()
    endif()
    set(skipping NO)
    if(NOT line MATCHES "^## ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
      message(FATAL_ERROR "${CHANGELOG}:${number}: not \"## VERSION (YYYY-MM-DD)\": ${line}")
    endif()
    set(version ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_2})
    set(day_text ${CMAKE_MATCH_4})
    math(EXPR month "1${CMAKE_MATCH_3} - 100") # no leading 0
    math(EXPR day "1${CMAKE_MATCH_4} - 100")
    if(entry STREQUAL "" AND NOT version STREQUAL VERSION)
      message(FATAL_ERROR "${CHANGELOG}: the newest entry is ${version}'s, not ${VERSION}'s, "
                          "the version being built")
    endif()
    if(NOT entry STREQUAL "")
      string(APPEND text "\n")
    endif()
    set(entry ${version})
    weekday(${year} ${month} ${day} w)
    list(GET days ${w} weekday)
    math(EXPR m "${month} - 1")
    list(GET months ${m} month_name)
    if(FORMAT STREQUAL "rpm")
      string(APPEND text "* ${weekday} ${month_name} ${day_text} ${year} ${MAINTAINER} - ${version}-1\n")
    else()
      string(APPEND text "plom (${version}) unstable; urgency=medium\n\n")
      set(trailer "\n -- ${MAINTAINER}  ${weekday}, ${day_text} ${month_name} ${year} 00:00:00 +0000\n")
    endif()
  elseif(skipping OR entry STREQUAL "" OR line STREQUAL "")
    continue()
  elseif(line MATCHES "^- (.*)$")
    string(APPEND text "${item}${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  ([^ ].*)$")
    string(APPEND text "${indent}${CMAKE_MATCH_1}\n")
  else()
    message(FATAL_ERROR "${CHANGELOG}:${number}: not an item \"- ...\" or its further line: ${line}")
  endif()
endforeach()
string(APPEND text "${trailer}")
if(entry STREQUAL "")
  message(FATAL_ERROR "${CHANGELOG}: no entry for ${VERSION}")
endif()
string(REPLACE "`" "" text "${text}")
if(FORMAT STREQUAL "rpm")
  string(REPLACE "%" "%%" text "${text}") # no macro of rpm's in it
endif()
string(REPLACE "@semicolon@" ";" text "${text}")
string(REPLACE "@open@" "[" text "${text}")
string(REPLACE "@close@" "]" text "${text}")
file(WRITE "${OUT}" "${text}")
