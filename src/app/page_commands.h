#pragma once

namespace mendora {

struct CommandLine;

// --document N --order DOCNUM --pdf FILE: the document of an order as PDF, laid out off screen
// by the web engine, on the connection of the stored settings and the command line's options.
// Makes its own application object; returns the exit code.
int PrintDocumentCommand(int argc, char* argv[], const CommandLine& options);

// --report KIND --format pdf|xlsx|html --from DATE --to DATE --output FILE [--technician NAME]:
// a report of the orders accepted in the period, laid out on the offscreen platform.
int PrintReportCommand(int argc, char* argv[], const CommandLine& options);

} // namespace mendora
