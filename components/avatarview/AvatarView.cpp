// AvatarView.dll: avatar drawing and the avatar picker.
#include "ModuleVersion.h"

ZQ_MODULE_VERSION(AVATARVIEW, 1)
