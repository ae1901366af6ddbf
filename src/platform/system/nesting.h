#pragma once

/// How deep the values of a file that the app reads may lie inside one another. Whatever reads,
/// traces, copies or writes them may walk them by recursion, and no file of ours nests more than a
/// dozen deep, so a file that nests deeper is taken as damaged, before anything walks it.
inline constexpr int kDeepestNesting = 128;
