#pragma once
#include <string>

// `--analytics-selftest N`: sends N analytics events ("session" and "match") to the endpoint of
// the settings through the real client, waits until its queue is empty or 15 s passed, and
// prints the accepted, requeued and dropped counts. Returns 0 only when all were accepted.
int RunAnalyticsSelftest(int n, const std::string& dataDir);
