# Makes the sample Book's coastline SAMPLE.CST from the installed GSHHG
# shorelines (cmake -P, run by the build):
#   cmake -DCLI=<kelpo-cli> -DOUTPUT=<SAMPLE.CST> -DSHORELINES=<folder> -DSTAMP=<file> -P coastline.cmake
# The box covers the sample's Regions: the Gulf coast from the Panhandle, the
# Keys, Palm Beach and the Carolinas (24 00 to 36 30 N, 88 00 to 75 00 W), at
# the high resolution when it is installed, else the finest one installed.
# Without shorelines the build goes on without the file.
foreach(candidate h:high i:intermediate l:low)
  string(REPLACE ":" ";" pair ${candidate})
  list(GET pair 0 letter)
  list(GET pair 1 name)
  if(EXISTS ${SHORELINES}/binned_GSHHS_${letter}.nc)
    set(resolution ${name})
    break()
  endif()
endforeach()
if(NOT resolution)
  message(STATUS "No GSHHG shorelines in ${SHORELINES}: the sample coastline SAMPLE.CST is not made")
else()
  execute_process(COMMAND ${CLI} coastline --north 3630 --south 2400 --west 8800 --east 7500
                          --resolution ${resolution} --output ${OUTPUT}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE messages)
  if(NOT result EQUAL 0)
    message(WARNING "The sample coastline SAMPLE.CST could not be made: ${messages}")
  endif()
endif()
file(TOUCH ${STAMP})
