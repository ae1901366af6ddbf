/*
 * Sends each line to standard error if printing is on, then to the observer if there is one.
 */
#include "platform/system/trace.h"

#include <cstdio>

Tracer* gTracer = nullptr;

void Tracer::write(TraceKind kind, const std::string& line) const {
  if (pPrinting) fmt::print(stderr, "{}\n", line);
  if (pObserver) pObserver(kind, line);
}
