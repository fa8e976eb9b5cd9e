package com.corvane.tovik.plazo.autoupdate;

/** The SDK's app-store update observer. */
public class XoSaveUpdateObserverNative {
    public native void OnCheckNeedUpdateInfo(long newApkSize, String newFeature, long patchSize,
            int status, String updateDownloadUrl, int updateMethod);
    public native void OnDownloadAppProgressChanged(long receiveDataLen, long totalDataLen);
    public native void OnDownloadAppStateChanged(int state, int errorCode, String errorMsg);
    public native void OnDownloadQELProgressChanged(long receiveDataLen, long totalDataLen);
    public native void OnDownloadQELStateChanged(int state, int errorCode, String errorMsg);
}
