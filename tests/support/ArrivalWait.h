#pragma once

// The bound of a wait for something that does come (an answer, a request reaching the test's server, the end of a
// worker or of a child program): the wait ends
// as soon as it comes, so a long bound costs nothing when things go well, and a loaded machine, a slow connect or a
// sanitizer build still gets there.
constexpr int ArrivalWaitMs = 120000;
