# Run by cpack once the packages are made (CPACK_POST_BUILD_SCRIPTS): each .deb is unpacked and built
# again by dpkg-deb, which CPack's own generator cannot replace:
#   - the data package's control gains `Multi-Arch: foreign` (CPack has no such field);
#   - the ar members get fixed modes and the archives a fixed order, where CPack's take the modes of
#     its temporary files, hence the umask of the build;
#   - the data package, an already compressed archive, is gzipped at the fastest level: xz spent
#     about 15 s of CPU on it for no smaller a package, and as long again on each install.
# The files keep the modes, owners and times CPack gave them (SOURCE_DATE_EPOCH: the last commit's).
cmake_policy(VERSION 3.25)
foreach(qh_deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT qh_deb MATCHES "\\.deb$")
    continue()
  endif()
  set(qh_tree "${qh_deb}.tree")
  file(REMOVE_RECURSE "${qh_tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${qh_deb}" "${qh_tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${qh_tree}/DEBIAN/control" qh_control)
  set(qh_compression -Zxz)
  if(qh_control MATCHES "(^|\n)Architecture: all\n")
    set(qh_compression -Zgzip -z1)
    if(NOT qh_control MATCHES "(^|\n)Multi-Arch:")
      string(STRIP "${qh_control}" qh_control)
      file(WRITE "${qh_tree}/DEBIAN/control" "${qh_control}\nMulti-Arch: foreign\n")
    endif()
  endif()
  # Folders and programs 0755, every other file 0644, as installed, whatever the umask of the unpacking.
  execute_process(COMMAND chmod -R u=rwX,go=rX "${qh_tree}" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-deb --root-owner-group ${qh_compression} --build "${qh_tree}" "${qh_deb}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${qh_tree}")
endforeach()
