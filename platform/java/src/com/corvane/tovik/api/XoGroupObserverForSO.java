package com.corvane.tovik.api;

/** The SDK's group observer. */
public class XoGroupObserverForSO {
    public native void OnQueryGroupInfoNotify(GroupRet ret);
    public native void OnBindGroupNotify(GroupRet ret);
    public native void OnUnbindGroupNotify(GroupRet ret);
    public native void OnQueryPimGroupKeyNotify(GroupRet ret);
}
