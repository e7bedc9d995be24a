// Compiled only to make the test binaries' precompiled header (QlmBuildSpeed.cmake).
