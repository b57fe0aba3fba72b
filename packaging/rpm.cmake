# The RPM, for Fedora, openSUSE, RHEL and the other distributions of RPM
# packages: the programs of this build in /usr/bin and the manual pages,
# plom-<version>-1.<processor>.rpm. Included by packaging/CMakeLists.txt when
# PLOM_PACKAGE names rpm, for a build of static programs (a -musl one), which
# need nothing of the system they are installed on: the package requires
# nothing beyond rpm's own features.
#
# The same source gives the same bytes: the times in it, the files' and the
# build's, are SOURCE_DATE_EPOCH (packaging/release sets it; without it,
# that of the newest %changelog entry), and the name of the machine that
# builds is not in it.

# The changelog %changelog is made from, newest entry first: a Debian
# changelog (one "plom (VERSION) ..." entry a version), or CHANGELOG.md's
# form when its name ends in .md (one "## VERSION — YYYY-MM-DD" heading an
# entry, with "- " items).
set(PLOM_RPM_CHANGELOG_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/changelog.in)

# RPM's names for the processors this makes packages for: Debian's CPU names
# (cmake/linux.cmake) where they are the same.
if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|aarch64|riscv64|s390x)$")
  message(FATAL_ERROR "an RPM for ${CMAKE_SYSTEM_PROCESSOR}: RPM's name for that processor is not known here")
endif()
if(NOT PLOM_STATIC)
  message(FATAL_ERROR "an RPM is made of static programs (a -musl build): they need no library of the system")
endif()

# %changelog from SOURCE into OUT: one entry a version, "* Www Mmm DD YYYY
# NAME <EMAIL> - VERSION-1" and its items as "- " lines.
function(plom_rpm_changelog source out)
  file(READ ${source} text)
  string(CONFIGURE "${text}" text @ONLY)
  string(REPLACE "%" "%%" text "${text}") # no macro of rpm's in it
  string(REPLACE "\r" "" text "${text}")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(rpm "")
  set(entry "")
  set(items "")
  # The next line of the text into line (the text a string, not a list, so
  # that no ; or [ in it counts).
  macro(plom_next_line)
    string(FIND "${text}" "\n" at)
    if(at EQUAL -1)
      set(line "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${at} line)
      math(EXPR at "${at} + 1")
      string(SUBSTRING "${text}" ${at} -1 text)
    endif()
  endmacro()
  # The entry read so far, written out.
  macro(end_entry)
    if(entry)
      string(APPEND rpm "${entry}\n${items}\n")
    endif()
    set(entry "")
    set(items "")
  endmacro()
  if(source MATCHES "\\.md$")
    while(NOT text STREQUAL "")
      plom_next_line()
      if(line MATCHES "^## +([0-9][^ ]*) +(—|-) +([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])")
        end_entry()
        set(version ${CMAKE_MATCH_1})
        set(y ${CMAKE_MATCH_3})
        math(EXPR m "1${CMAKE_MATCH_4} - 100")
        math(EXPR d "1${CMAKE_MATCH_5} - 100")
        # The day of the week (Sakamoto's method).
        set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
        math(EXPR i "${m} - 1")
        list(GET offsets ${i} offset)
        set(yy ${y})
        if(m LESS 3)
          math(EXPR yy "${y} - 1")
        endif()
        math(EXPR w "(${yy} + ${yy} / 4 - ${yy} / 100 + ${yy} / 400 + ${offset} + ${d}) % 7")
        list(GET weekdays ${w} weekday)
        list(GET months ${i} month)
        if(d LESS 10)
          set(d "0${d}")
        endif()
        set(entry "* ${weekday} ${month} ${d} ${y} ${CPACK_PACKAGE_CONTACT} - ${version}-1")
      elseif(entry AND line MATCHES "^[-*] +(.*)")
        string(APPEND items "- ${CMAKE_MATCH_1}\n")
      elseif(entry AND line MATCHES "^ +([^ ].*)")
        string(APPEND items "  ${CMAKE_MATCH_1}\n")
      elseif(entry AND line MATCHES "^[^ #]")
        string(APPEND items "- ${line}\n")
      endif()
    endwhile()
  else()
    while(NOT text STREQUAL "")
      plom_next_line()
      if(line MATCHES "^[a-z0-9][^ ]* \\(([^)]+)\\)")
        end_entry()
        set(version ${CMAKE_MATCH_1})
      elseif(line MATCHES "^  \\* (.*)")
        string(APPEND items "- ${CMAKE_MATCH_1}\n")
      elseif(line MATCHES "^    +([^ ].*)")
        string(APPEND items "  ${CMAKE_MATCH_1}\n")
      elseif(line MATCHES "^ -- (.+>)  ([A-Z][a-z][a-z]), +([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
        set(d ${CMAKE_MATCH_3})
        if(d LESS 10)
          set(d "0${d}")
        endif()
        set(entry "* ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${d} ${CMAKE_MATCH_5} ${CMAKE_MATCH_1} - ${version}-1")
      endif()
    endwhile()
  endif()
  end_entry()
  if(NOT rpm)
    message(FATAL_ERROR "no changelog entry in ${source}")
  endif()
  file(WRITE ${out} "${rpm}")
endfunction()
plom_rpm_changelog(${PLOM_RPM_CHANGELOG_SOURCE} ${doc}/rpm-changelog)

list(APPEND CPACK_GENERATOR RPM)
set(CPACK_RPM_COMPONENT_INSTALL ON)
set(CPACK_RPM_COMPONENTS programs man) # packaging/generator.cmake
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP Productivity/Scientific/Math)
set(CPACK_PACKAGE_RELOCATABLE OFF) # no Prefix: the files where they are
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_CHANGELOG_FILE ${doc}/rpm-changelog)
set(CPACK_RPM_COMPRESSION_TYPE xz)
# The folders the programs and pages go in belong to the system.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1)
# The files as cpack installed them (stripped, the pages as they are): none
# of rpmbuild's own steps after the install, which would strip with this
# machine's tools and compress the pages.
set(CPACK_RPM_SPEC_INSTALL_POST /bin/true)
# No links under /usr/lib/.build-id, and the same bytes from the same source.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define _build_id_links none
%define _buildhost reproducible
%define source_date_epoch_from_changelog 1
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1")
