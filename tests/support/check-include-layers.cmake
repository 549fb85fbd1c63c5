cmake_minimum_required(VERSION 3.22)
# Fails when an include between the folders of SRC runs up the layers, or when a
# folder of SRC has no layer. Includes flow one way, from the program's entry down to
# the base layer, so that what the pages share never needs a page above it.
# Folders of one layer may include one another.
set(layers
  # The entry, the main window's composition and its load.
  "app"
  # The pages and commands, one folder per subsystem.
  "sorting editor commands search advanced_search account_settings posting currency export"
  # What a handler reaches through the form and the account: the window's shared parts.
  "window"
  # The base layer that needs Widgets or X.
  "widgets accessibility desktop"
  # The base layer of the core library.
  "database settings text")

# Upward includes that stay for now, each "<file> <included header>" with its reason;
# one that no longer occurs fails too, so the list cannot go stale.
set(allowed_upward
  # The status bar's panel control is leaving app/ for the base layer.
  "window/StatusBar.cpp app/StatusPanel.h")

set(rank 0)
foreach(layer IN LISTS layers)
  string(REPLACE " " ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(rank_of_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
list(LENGTH files count)
if(count LESS 10)
  message(FATAL_ERROR "${count} source files found in '${SRC}'")
endif()

set(faults "")
set(seen_allowed "")
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(NOT DEFINED rank_of_${folder})
    string(APPEND faults "\n  ${file}: its folder ${folder}/ has no layer")
    continue()
  endif()
  file(STRINGS "${SRC}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"([^\"/]+)/[^\"]*\"" quoted "${line}")
    set(target_folder "${CMAKE_MATCH_1}")
    string(REPLACE "\"" "" header "${quoted}")
    if(NOT DEFINED rank_of_${target_folder} OR NOT rank_of_${target_folder} LESS rank_of_${folder})
      continue()
    endif()
    if("${file} ${header}" IN_LIST allowed_upward)
      list(APPEND seen_allowed "${file} ${header}")
    else()
      string(APPEND faults "\n  ${file} includes ${header}: ${target_folder}/ is above ${folder}/")
    endif()
  endforeach()
endforeach()

foreach(entry IN LISTS allowed_upward)
  if(NOT entry IN_LIST seen_allowed)
    string(APPEND faults "\n  '${entry}' is allowed upward but no longer occurs: drop it from the list")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that run up the layers:${faults}")
endif()
message(STATUS "${count} files, no include runs up the layers")
