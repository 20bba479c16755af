/*
 * Turns the stage and detail of a failed print into the one message that PrintError carries as its
 * what() text.
 */
#include "platform/printing/printing_system.h"

#include <utility>

namespace kv {
namespace {

const char* stageText(PrintStage stage) {
    switch (stage) {
        case PrintStage::open:
            return "the printer could not be opened";
        case PrintStage::startJob:
            return "the print job could not be started";
        case PrintStage::startPage:
            return "the document could not be started";
        case PrintStage::write:
            return "the document could not be written";
        case PrintStage::finish:
            return "the printer did not finish the job";
    }
    return "printing failed";
}

}  // namespace

// The base class is initialised first, so the message is built from `detail` before it is moved
// into `detail_`. An empty detail leaves the stage's sentence alone, without a colon.
PrintError::PrintError(PrintStage stage, QString detail)
    : std::runtime_error(detail.isEmpty() ? std::string(stageText(stage))
                                          : std::string(stageText(stage)) + ": " + detail.toStdString()),
      stage_(stage),
      detail_(std::move(detail)) {}

}  // namespace kv
