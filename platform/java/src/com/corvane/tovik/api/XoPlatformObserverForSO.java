package com.corvane.tovik.api;

/** The SDK's observer whose every result goes to the game's native library. */
public class XoPlatformObserverForSO {
    public native void OnLoginNotify(LoginRet ret);
    public native void OnShareNotify(ShareRet ret);
    public native void OnWakeupNotify(WakeupRet ret);
    public native void OnRelationNotify(RelationRet ret);
    public native void OnLocationNotify(RelationRet ret);
    public native void OnLocationGotNotify(LocationRet ret);
    public native void OnFeedbackNotify(int flag, String desc);
    public native String OnCrashExtMessageNotify();
    public native void OnAddSVCardNotify(CardRet ret);
}
