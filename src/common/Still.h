#pragma once

namespace gemeinsam {

// Runs a step and ignores its failure: the next step runs all the same.
template <typename F>
void still(F &&f)
{
    try {
        f();
    } catch (...) {
    }
}

} // namespace gemeinsam
