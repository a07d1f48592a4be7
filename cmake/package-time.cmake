# Read by cpack before it packs the Windows zip: every entry carries the time of the last commit
# (or $SOURCE_DATE_EPOCH when it is set), written in UTC, so that packing the same commit again,
# later or in another time zone, gives the same zip.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_PLENORO_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
    endif()
endif()
# The zip's DOS time fields are in local time.
set(ENV{TZ} UTC)
