#pragma once
// The SDK's Java result objects read into the native records (field names and types as the
// SDK's classes have them). Secrets (token values, "pf", "pf_key", invitation texts) are read
// without being logged.
#include <jni.h>

#include "sdkbridge/XoPlatformTypes.h"

namespace sdkrecords {

// True when obj is an object of the SDK's result class ("LoginRet" for
// com/corvane/tovik/api/LoginRet). A null object or one of another class is logged (with what
// it was meant to be) and must be dropped: read, it would give a default record (a login flag
// 0, read as success).
bool isResultOf(JNIEnv* env, jobject obj, const char* className);

// The login record as the observer delivers it, or (stored) as XoGetLoginRecord reads it.
void readLoginRet(JNIEnv* env, jobject obj, loginRet_& ret, bool storedOrder = false);
void readWakeup(JNIEnv* env, jobject obj, WakeupRet& ret);
void readShare(JNIEnv* env, jobject obj, ShareRet& ret);
// withLocale false: the persons of a location result, without lang, country and gpsCity.
void readRelation(JNIEnv* env, jobject obj, RelationRet& ret, bool withLocale = true);
void readLocation(JNIEnv* env, jobject obj, LocationRet& ret);
void readCard(JNIEnv* env, jobject obj, CardRet& ret);
void readAD(JNIEnv* env, jobject obj, ADRet& ret);
// withInfo: the group information too (keyOnly: only its open id and key).
void readGroup(JNIEnv* env, jobject obj, GroupRet& ret, bool withInfo, bool keyOnly);
void readNotice(JNIEnv* env, jobject obj, NoticeInfo& notice);

}  // namespace sdkrecords
