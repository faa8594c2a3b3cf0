# Runs one fuzz target (cmake -P): -DFUZZER=<program> -DRUNS=<n> -DSEEDS=<seed folders, comma-separated>
# -DWORK=<folder> [-DMAX_LEN=<bytes>, default 4096]
# The inputs the run finds go to WORK, emptied first, so the committed seeds
# stay as they are; a crashing input is kept in WORK as crash-<hash>. The
# seed of the random choices is fixed so that a run of the suite repeats.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/found)
string(REPLACE "," ";" seeds "${SEEDS}")
if(NOT MAX_LEN)
  set(MAX_LEN 4096)
endif()
execute_process(COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -max_len=${MAX_LEN} -timeout=20 -rss_limit_mb=2048
                        -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/found ${seeds}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${rc}); the input is kept in ${WORK}")
endif()
