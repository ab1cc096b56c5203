# quorrel_add_asset_table(<target> FUNCTION <namespace::name>
#                         [STATIC_ROOT <dir> STATIC_FILES <file>...]
#                         [STATIC_URLS </url/path=file>...]
#                         [TEMPLATE_ROOT <dir> TEMPLATE_FILES <file>...])
#
# Makes the static library <target> with one function, `const quorrel::platform::AssetTable&
# <namespace::name>()`: the static files under their URL path ("/" and their path below
# STATIC_ROOT, or the path given in STATIC_URLS for a file from elsewhere, such as a package) and
# the templates under their path below TEMPLATE_ROOT, compressed with Brotli, with the digests of
# their scripts. The build fails when a page has a script no digest can allow.
function(quorrel_add_asset_table target)
  cmake_parse_arguments(PARSE_ARGV 1 TABLE "" "FUNCTION;STATIC_ROOT;TEMPLATE_ROOT"
                        "STATIC_FILES;STATIC_URLS;TEMPLATE_FILES")
  set(manifest "")
  foreach(file IN LISTS TABLE_STATIC_FILES)
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${TABLE_STATIC_ROOT}" OUTPUT_VARIABLE relative)
    string(APPEND manifest "static\t/${relative}\t${file}\n")
  endforeach()
  set(url_files "")
  foreach(entry IN LISTS TABLE_STATIC_URLS)
    string(FIND "${entry}" "=" split)
    string(SUBSTRING "${entry}" 0 ${split} url)
    math(EXPR after "${split} + 1")
    string(SUBSTRING "${entry}" ${after} -1 file)
    string(APPEND manifest "static\t${url}\t${file}\n")
    list(APPEND url_files "${file}")
  endforeach()
  foreach(file IN LISTS TABLE_TEMPLATE_FILES)
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${TABLE_TEMPLATE_ROOT}" OUTPUT_VARIABLE relative)
    string(APPEND manifest "template\t${relative}\t${file}\n")
  endforeach()

  set(directory "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  file(CONFIGURE OUTPUT "${directory}/manifest.txt" CONTENT "${manifest}" @ONLY)
  add_custom_command(
    OUTPUT "${directory}/asset_table.cpp"
    COMMAND quorrel_asset_table --manifest "${directory}/manifest.txt"
            --output "${directory}/asset_table.cpp" --function "${TABLE_FUNCTION}"
    DEPENDS quorrel_asset_table "${directory}/manifest.txt" ${TABLE_STATIC_FILES} ${url_files}
            ${TABLE_TEMPLATE_FILES}
    COMMENT "Compressing the assets of ${target}"
    VERBATIM)
  add_library(${target} STATIC "${directory}/asset_table.cpp")
  target_link_libraries(${target} PUBLIC quorrel_platform)
endfunction()
