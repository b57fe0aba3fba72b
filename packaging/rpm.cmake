# The RPM, for Fedora, openSUSE, RHEL and the other RPM distributions: this build's programs in
# /usr/bin and the manual pages, plom-VERSION-1.PROCESSOR.rpm. Made of static programs (a -musl
# build), which need nothing of the system: it requires nothing beyond rpm's own features. The same
# source gives the same bytes: its times, the files' and the build's, are SOURCE_DATE_EPOCH
# (packaging/release sets it; else the newest %changelog entry's), and no build host's name.
#
# The processors whose names RPM and Debian's GNU CPU names (cmake/linux.cmake) spell alike:
if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|aarch64)$")
  message(FATAL_ERROR "an RPM for ${CMAKE_SYSTEM_PROCESSOR}: RPM's name for that processor is not known here")
endif()
if(NOT PLOM_STATIC)
  message(FATAL_ERROR "an RPM is made of static programs (a -musl build): they need no library of the system")
endif()

plom_changelog(rpm ${doc}/rpm-changelog)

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
# The files as cpack installed them (stripped, the pages as they are): none of rpmbuild's own steps
# after the install, which would strip with this machine's tools and compress the pages.
set(CPACK_RPM_SPEC_INSTALL_POST /bin/true)
# No links under /usr/lib/.build-id, and the same bytes from the same source.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define _build_id_links none
%define _buildhost reproducible
%define source_date_epoch_from_changelog 1
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1")
