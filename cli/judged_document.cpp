/*
 * Reads the document at input and builds a JudgedDocument from it, choosing the frame through
 * FrameToJudgeIn and moving the document's extras and slots into it. Club-file errors, workbook
 * errors and running out of memory come back as one line of text instead of an exception.
 */
#include "cli/judged_document.h"

#include "cli/command_options.h"
#include "clubs/club_file.h"
#include "workbook/document_file.h"

#include <new>

namespace orv::cli {

std::variant<JudgedDocument, std::string>
ReadJudgedDocument(const std::string& input, const std::optional<MeasuringFrame>& frame)
{
    try {
        Document document = ReadDocument(input);
        const auto judgedIn = FrameToJudgeIn(frame, document.Extras.Frame);
        if (const auto* problem = std::get_if<std::string>(&judgedIn))
            return input + ": " + *problem;
        JudgedDocument judged;
        // The get cannot throw here, because the string alternative has already been returned
        // above.
        judged.frame = std::get<MeasuringFrame>(judgedIn);
        judged.heads = std::move(document.Extras.Heads);
        judged.fixture = FixtureOf(document.Extras);
        judged.calibration = std::move(document.Extras.Calibration);
        judged.decision = std::move(document.Extras.Decision);
        judged.clubs.ReplaceAll(std::move(document.Slots));
        return judged;
    } catch (const ClubFileError& error) {
        return input + ": " + error.what();
    } catch (const WorkbookError& error) {
        // A workbook error's text is returned as it stands, without the input's name in front.
        return std::string(error.what());
    } catch (const std::bad_alloc&) {
        return "not enough memory for " + input;
    }
}

} // namespace orv::cli
