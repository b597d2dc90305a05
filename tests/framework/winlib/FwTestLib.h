// A test extension DLL (loaded by name): joins the resource chain when
// loaded, leaves it when freed, and throws the framework's kinds of
// exceptions for the test program to catch. Exports, all void(void):
//   FwTestThrowText        throws the wide text L"来自库的错误"
//   FwTestThrowString      throws a CString holding L"库里的字符串"
//   FwTestThrowInvalidArg  AfxThrowInvalidArgException()
#pragma once
typedef void (*FwTestThrowFn)();
