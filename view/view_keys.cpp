#include "view/view_keys.h"

#include "platform/win32.h"
#include "view/page_layout.h"

static void PageDown(ScriptViewState& state, const RomImage& reference)
{
    if (state.pageIndex >= LastPageIndex)
        return;
    int32_t next = state.pageIndex + 1;
    RecordPageEntries(state, EntriesUpTo(state, reference, next));
    // A page at the image end would show nothing at all.
    if (state.PageTable[next] < RomImageSize)
        state.pageIndex = next;
}

KeyEffect ApplyViewKey(const ScriptViewState& state, const RomImage& reference, int virtualKey)
{
    KeyEffect effect = {state, KeyFollowUp::Repaint};
    switch (virtualKey) {
    case VK_LEFT:
        effect.followUp = KeyFollowUp::OpenEditor;
        break;
    case VK_UP:
        if (effect.state.pageIndex > 0)
            --effect.state.pageIndex;
        break;
    case VK_DOWN:
        PageDown(effect.state, reference);
        break;
    case VK_RIGHT:
        effect.state.showWorking = effect.state.showWorking ? 0 : 1;
        break;
    default:
        effect.followUp = KeyFollowUp::Nothing;
        break;
    }
    return effect;
}
