#include "flow/script_manger.h"

void ScriptManger::OnCreate() { instance = this; }
