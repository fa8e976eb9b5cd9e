package com.corvane.tovik.api;

/** The SDK's advertisement observer. */
public class XoADObserverForSO {
    public native void OnADNotify(ADRet ret);
    public native void OnADBackPressedNotify(ADRet ret);
}
