// The source of the targets that make the precompiled headers (CorvantaTargets.cmake): a target
// needs one to be built, and its header is all that is wanted of it.
