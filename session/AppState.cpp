#include "session/AppState.h"

COrbiqAppState::COrbiqAppState() { DefinedFieldFormat.english = engbul; }

COrbiqAppState::~COrbiqAppState() = default;
