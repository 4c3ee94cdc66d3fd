/*
 * Loads both images, reads the whole script, then narrows its lines by the command's range and
 * after that by the project's script ranges.
 */
#include "cli/script_input.h"

#include "cli/project_settings.h"

bool ReadScriptInput(const CommandContext& context, ScriptInput* input)
{
    if (!LoadBothImages(context, &input->reference, &input->working, &input->workingRead, &input->referenceRead))
        return false;
    input->script = ReadScript(context, *input->reference, *input->working);
    input->lines = InScript(context, LinesInRange(input->script.lines, context.range));
    return true;
}
