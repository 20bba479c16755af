#pragma once

#include <QString>

#include "core/errors/exceptions.h"

namespace kv {

// How a print that was not printed ended. A print operation of the hardware service that returns
// was printed: the print system reported the job completed, or the network printer took every byte
// and closed the connection cleanly. Any other end throws a PrintFailure naming one of these, so
// that a screen can say what happened and offer to print again.
enum class PrintProblem {
    noPrinter,    // no printer is chosen or named: nothing was sent
    unreachable,  // the print system or the printer could not be reached: nothing was sent
    refused,      // the printer took no job (stopped, not accepting jobs): nothing was sent
    interrupted,  // the document broke off while it went out: part of it may have printed
    unfinished,   // the job was handed over, but the printer did not finish it (aborted, stopped,
                  // cancelled, hung up, or not done in time); what was left of it was withdrawn
};

// A print that was not printed. Its message is the text users read ("Failed to open printer",
// "Not printed: ..."); its problem says what became of the document.
class PrintFailure : public Exception {
public:
    PrintFailure(PrintProblem problem, QString message);

    PrintProblem problem() const noexcept { return problem_; }
    // Whether part of the document may have reached the paper, so that printing again may repeat it.
    bool mayHavePrinted() const noexcept {
        return problem_ == PrintProblem::interrupted || problem_ == PrintProblem::unfinished;
    }

private:
    PrintProblem problem_;
};

}  // namespace kv
