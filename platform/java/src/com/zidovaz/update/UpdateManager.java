package com.zidovaz.update;

/** The host's package updater: the native side rebuilds the new package from a patch. */
public final class UpdateManager {
    private UpdateManager() {}

    public static native boolean restoreApk(String oldPath, String newPath, String patchPath);
}
