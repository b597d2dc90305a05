// Until AvatarView.dll brings its avatar component, the lobby draws faces with
// PendingAvatarView.dll, a plain stand-in of the same interface.
#pragma once

// Points the lobby's avatar loader at the stand-in when AvatarView.dll has
// no "CreateAvatarView"; call before the global state is initialised.
void UsePendingAvatarViewIfMissing();
