package com.corvane.tovik.api;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.Vector;

import com.corvane.tovik.consts.EPlatform;
import com.corvane.tovik.notice.NoticeInfo;
import com.corvane.tovik.pim.ApiName;
import com.corvane.tovik.sarvo.BtnBase;
import com.corvane.tovik.sarvo.MsgBase;
import zoro.host.HostState;
import zoro.sdk.SdkState;

/**
 * The platform SDK's entry class: what the game asks of the SDK. Answers come from
 * zoro.sdk.SdkState; results arrive later through the observer on the SDK's thread.
 */
public final class XoPlatform {
    private XoPlatform() {}

    private static int val(EPlatform p) {
        return p == null ? -1 : p.val();
    }

    private static int len(byte[] b) {
        return b == null ? -1 : b.length;
    }

    // --- login

    public static void XoLogin(EPlatform platform) {
        int p = val(platform);
        SdkState.record("XoLogin", p);
        LoginRet stored = SdkState.storedLogin();
        final LoginRet ret;
        if (p == 0) {
            // The silent login: the stored account, if there is one.
            if (stored == null) {
                ret = SdkState.newLogin(0, SdkState.FLAG_NOT_LOGGED_IN);
            } else {
                ret = SdkState.newLogin(stored.platform, SdkState.getInt("loginFlag", 0));
            }
        } else {
            ret = SdkState.newLogin(p, SdkState.getInt("loginFlag", 0));
        }
        if (ret.flag == SdkState.FLAG_SUCCESS) SdkState.storeLogin(ret.platform, ret.flag);
        SdkState.post("OnLoginNotify", () -> SdkState.observer().OnLoginNotify(ret));
    }

    public static boolean XoLogout() {
        SdkState.record("XoLogout");
        SdkState.clearStoredLogin();
        return true;
    }

    public static void XoSetPermission(int permissions) {
        SdkState.record("XoSetPermission", permissions);
    }

    public static int XoGetLoginRecord(LoginRet ret) {
        SdkState.record("XoGetLoginRecord");
        LoginRet stored = SdkState.storedLogin();
        if (ret == null) return 0;
        if (stored == null) {
            ret.flag = -1;
            ret.platform = 0;
            return 0;
        }
        ret.flag = stored.flag;
        ret.desc = stored.desc;
        ret.platform = stored.platform;
        ret.open_id = stored.open_id;
        ret.token = new Vector<>(stored.token);
        ret.user_id = stored.user_id;
        ret.pf = stored.pf;
        ret.pf_key = stored.pf_key;
        return ret.platform;
    }

    public static void XoRefreshSVToken() {
        SdkState.record("XoRefreshSVToken");
        LoginRet stored = SdkState.storedLogin();
        final LoginRet ret;
        if (stored == null || stored.platform != 1) {
            ret = SdkState.newLogin(1, SdkState.FLAG_REFRESH_FAILED);
        } else {
            int flag = SdkState.getInt("refreshFlag", SdkState.FLAG_TOKEN_RENEWED);
            ret = SdkState.newLogin(1, flag);
            if (flag == SdkState.FLAG_TOKEN_RENEWED) SdkState.storeLogin(1, SdkState.FLAG_SUCCESS);
        }
        SdkState.post("OnLoginNotify", () -> SdkState.observer().OnLoginNotify(ret));
    }

    public static boolean XoIsPlatformInstalled(EPlatform platform) {
        SdkState.record("XoIsPlatformInstalled", val(platform));
        return SdkState.getBool("installed:" + val(platform), true);
    }

    public static String XoGetChannelId() {
        HostState.record("XoGetChannelId");
        SdkState.record("XoGetChannelId");
        return SdkState.get("channelId", HostState.get("XoGetChannelId", ""));
    }

    // --- shares

    private static void shareResult(int platform, String ext) {
        ShareRet ret = new ShareRet();
        ret.platform = platform;
        ret.flag = SdkState.getInt("shareFlag", 0);
        ret.desc = ret.flag == 0 ? "success" : "failed";
        ret.extInfo = ext;
        SdkState.post("OnShareNotify", () -> SdkState.observer().OnShareNotify(ret));
    }

    /** Where a shared picture goes; null when no share folder is configured. */
    private static Path shareTarget(String name) throws IOException {
        String folder = SdkState.get("shareFolder", null);
        if (folder == null || folder.isEmpty()) return null;
        Path dir = Paths.get(folder);
        Files.createDirectories(dir);
        return dir.resolve(name);
    }

    private static void sharePicture(byte[] data, int length, String prefix) {
        try {
            Path target = shareTarget(prefix + SdkState.nextShareNumber() + ".jpg");
            if (target != null && data != null) {
                int n = Math.max(0, Math.min(length, data.length));
                byte[] bytes = new byte[n];
                System.arraycopy(data, 0, bytes, 0, n);
                Files.write(target, bytes);
                SdkState.record("shared", target.toString());
            }
        } catch (IOException e) {
            SdkState.record("shareFailed", e.getClass().getSimpleName());
        }
    }

    public static void XoSendToSarvo(String title, String desc, String mediaTagName,
            byte[] thumbImgData, int thumbImgDataLen, String messageExt) {
        SdkState.record("XoSendToSarvo", title, desc, mediaTagName, len(thumbImgData),
                thumbImgDataLen, messageExt);
        shareResult(1, messageExt);
    }

    public static void XoSendToSarvoWithUrl(eSarvoScene scene, String title, String desc,
            String url, String mediaTagName, byte[] thumbImgData, int thumbImgDataLen,
            String messageExt) {
        SdkState.record("XoSendToSarvoWithUrl", scene == null ? -1 : scene.val(), title, desc, url,
                mediaTagName, len(thumbImgData), thumbImgDataLen, messageExt);
        shareResult(1, messageExt);
    }

    public static void XoSendToSarvoWithPhoto(eSarvoScene scene, String mediaTagName,
            byte[] imgData, int imgDataLen, String messageExt, String messageAction) {
        SdkState.record("XoSendToSarvoWithPhoto", scene == null ? -1 : scene.val(), mediaTagName,
                len(imgData), imgDataLen, messageExt, messageAction);
        sharePicture(imgData, imgDataLen, "sarvo-");
        shareResult(1, messageExt);
    }

    public static void XoSendToSarvoWithPhoto(eSarvoScene scene, String mediaTagName,
            byte[] imgData, int imgDataLen) {
        SdkState.record("XoSendToSarvoWithPhoto", scene == null ? -1 : scene.val(), mediaTagName,
                len(imgData), imgDataLen);
        sharePicture(imgData, imgDataLen, "sarvo-");
        shareResult(1, "");
    }

    public static void XoSendToSarvoWithPhotoPath(eSarvoScene scene, String mediaTagName,
            String imgPath, String messageExt, String messageAction) {
        SdkState.record("XoSendToSarvoWithPhotoPath", scene == null ? -1 : scene.val(),
                mediaTagName, imgPath, messageExt, messageAction);
        copyPicture(imgPath);
        shareResult(1, messageExt);
    }

    public static void XoSendToSarvoWithMusic(eSarvoScene scene, String title, String desc,
            String musicUrl, String musicDataUrl, String mediaTagName, byte[] imgData,
            int imgDataLen, String messageExt, String messageAction) {
        SdkState.record("XoSendToSarvoWithMusic", scene == null ? -1 : scene.val(), title, desc,
                musicUrl, musicDataUrl, mediaTagName, len(imgData), imgDataLen, messageExt,
                messageAction);
        shareResult(1, messageExt);
    }

    public static void XoSendToPim(ePimScene scene, String title, String desc, String url,
            String imgUrl, int imgUrlLen) {
        SdkState.record("XoSendToPim", scene == null ? -1 : scene.val(), title, desc, url, imgUrl,
                imgUrlLen);
        shareResult(2, "");
    }

    private static void copyPicture(String path) {
        try {
            if (path == null) return;
            Path source = Paths.get(path);
            Path target = shareTarget(source.getFileName().toString());
            if (target == null) return;
            Files.copy(source, target, StandardCopyOption.REPLACE_EXISTING);
            SdkState.record("shared", target.toString());
        } catch (Exception e) {
            SdkState.record("shareFailed", e.getClass().getSimpleName());
        }
    }

    public static void XoSendToPimWithPhoto(ePimScene scene, String imgFilePath) {
        SdkState.record("XoSendToPimWithPhoto", scene == null ? -1 : scene.val(), imgFilePath);
        copyPicture(imgFilePath);
        shareResult(2, "");
    }

    public static void XoSendToPimWithMusic(ePimScene scene, String title, String desc,
            String musicUrl, String musicDataUrl, String imgUrl) {
        SdkState.record("XoSendToPimWithMusic", scene == null ? -1 : scene.val(), title, desc,
                musicUrl, musicDataUrl, imgUrl);
        shareResult(2, "");
    }

    public static boolean XoSendToZidOvazFriend(int act, String fopenid, String title,
            String summary, String targetUrl, String imgUrl, String previewText, String gameTag,
            String extSdkInfo) {
        SdkState.record("XoSendToZidOvazFriend", act, fopenid, title, summary, targetUrl, imgUrl,
                previewText, gameTag, extSdkInfo);
        shareResult(2, "");
        return true;
    }

    public static boolean XoSendToSVGameFriend(String fopenid, String title, String desc,
            String messageExt, String mediaTagName, String mediaId, String extSdkInfo) {
        SdkState.record("XoSendToSVGameFriend", fopenid, title, desc, messageExt, mediaTagName,
                mediaId, extSdkInfo);
        shareResult(1, messageExt);
        return true;
    }

    public static boolean XoSendMessageToSarvoGameCenter(String fOpenid, String title,
            String content, MsgBase info, BtnBase button, String extSdkInfo) {
        SdkState.record("XoSendMessageToSarvoGameCenter", fOpenid, title, content,
                info == null ? "null" : info.getClass().getSimpleName(),
                button == null ? "null" : button.getClass().getSimpleName() + ":" + button.mName,
                extSdkInfo);
        return true;
    }

    // --- friends, location, cards, feedback

    private static void relation(boolean nearby) {
        RelationRet ret = new RelationRet();
        ret.flag = 0;
        ret.desc = "success";
        ret.persons = SdkState.friends();
        if (nearby) SdkState.post("OnLocationNotify", () -> SdkState.observer().OnLocationNotify(ret));
        else SdkState.post("OnRelationNotify", () -> SdkState.observer().OnRelationNotify(ret));
    }

    public static boolean XoQueryPimMyInfo() {
        SdkState.record("XoQueryPimMyInfo");
        relation(false);
        return true;
    }

    public static boolean XoQuerySVMyInfo() {
        SdkState.record("XoQuerySVMyInfo");
        relation(false);
        return true;
    }

    public static boolean XoQueryZidOvazFriendsInfo() {
        SdkState.record("XoQueryZidOvazFriendsInfo");
        relation(false);
        return true;
    }

    public static boolean XoQuerySVGameFriendsInfo() {
        SdkState.record("XoQuerySVGameFriendsInfo");
        relation(false);
        return true;
    }

    public static void XoGetNearbyPersonInfo() {
        SdkState.record("XoGetNearbyPersonInfo");
        relation(true);
    }

    public static boolean XoCleanLocation() {
        SdkState.record("XoCleanLocation");
        return true;
    }

    public static boolean XoGetLocationInfo() {
        SdkState.record("XoGetLocationInfo");
        LocationRet ret = new LocationRet();
        ret.flag = 0;
        ret.desc = "success";
        ret.longitude = SdkState.getDouble("longitude", 113.93);
        ret.latitude = SdkState.getDouble("latitude", 22.53);
        SdkState.post("OnLocationGotNotify", () -> SdkState.observer().OnLocationGotNotify(ret));
        return true;
    }

    public static void XoAddCardToSVCardPackage(String cardId, String timestamp, String sign) {
        SdkState.record("XoAddCardToSVCardPackage", cardId, timestamp, sign);
        CardRet ret = new CardRet();
        ret.platform = 1;
        ret.flag = 0;
        ret.desc = "success";
        ret.open_id = SdkState.openId();
        ret.sv_card_list = cardId;
        SdkState.post("OnAddSVCardNotify", () -> SdkState.observer().OnAddSVCardNotify(ret));
    }

    public static boolean XoFeedback(String game, String txt) {
        SdkState.record("XoFeedback", game, txt);
        SdkState.post("OnFeedbackNotify", () -> SdkState.observer().OnFeedbackNotify(0, "success"));
        return true;
    }

    public static void XoFeedback(String body) {
        SdkState.record("XoFeedback", body);
        SdkState.post("OnFeedbackNotify", () -> SdkState.observer().OnFeedbackNotify(0, "success"));
    }

    // --- everything else: recorded, answered from the configuration

    public static boolean XoSwitchUser(boolean flag) {
        SdkState.record("XoSwitchUser", flag);
        return SdkState.getBool("XoSwitchUser", true);
    }

    public static void XoShowAD(eADType type) {
        SdkState.record("XoShowAD", type == null ? -1 : type.val());
    }

    public static void XoCloseAD(eADType type) {
        SdkState.record("XoCloseAD", type == null ? -1 : type.val());
    }

    public static void XoBindPimGroup(String unionid, String zoneid, String signature,
            String extra) {
        SdkState.record("XoBindPimGroup", unionid, zoneid, signature, extra);
    }

    public static void XoAddGameFriendToPim(String fopenid, String desc, String message) {
        SdkState.record("XoAddGameFriendToPim", fopenid, desc, message);
    }

    public static void XoJoinPimGroup(String groupKey) {
        SdkState.record("XoJoinPimGroup", groupKey);
    }

    public static void XoQueryPimGroupKey(String groupOpenid) {
        SdkState.record("XoQueryPimGroupKey", groupOpenid);
    }

    public static void XoQueryPimGroupInfo(String unionid, String zoneid) {
        SdkState.record("XoQueryPimGroupInfo", unionid, zoneid);
    }

    public static void XoUnbindPimGroup(String groupOpenid, String unionid) {
        SdkState.record("XoUnbindPimGroup", groupOpenid, unionid);
    }

    public static String XoGetVersion() {
        SdkState.record("XoGetVersion");
        return SdkState.get("XoGetVersion", "1.0.0");
    }

    public static String XoGetRegisterChannelId() {
        SdkState.record("XoGetRegisterChannelId");
        return SdkState.get("XoGetRegisterChannelId", "");
    }

    public static String XoGetPfKey() {
        SdkState.record("XoGetPfKey");
        LoginRet stored = SdkState.storedLogin();
        return stored == null ? "" : stored.pf_key;
    }

    public static String XoGetPf(String gameCustomInfo) {
        SdkState.record("XoGetPf", gameCustomInfo);
        LoginRet stored = SdkState.storedLogin();
        return stored == null ? "" : stored.pf;
    }

    public static String XoGetPlatformAPPVersion(EPlatform platform) {
        SdkState.record("XoGetPlatformAPPVersion", val(platform));
        return SdkState.get("appVersion:" + val(platform), "");
    }

    public static boolean XoIsPlatformSupportApi(EPlatform platform) {
        SdkState.record("XoIsPlatformSupportApi", val(platform));
        return SdkState.getBool("installed:" + val(platform), true);
    }

    public static boolean XoCheckApiSupport(ApiName api) {
        SdkState.record("XoCheckApiSupport", api == null ? -1 : api.val());
        return true;
    }

    public static void XoEnableCrashReport(boolean rdmEnable, boolean mtaEnable) {
        SdkState.record("XoEnableCrashReport", rdmEnable, mtaEnable);
    }

    public static void XoTestSpeed(ArrayList<String> addrList) {
        SdkState.record("XoTestSpeed", addrList == null ? "null" : String.join("|", addrList));
    }

    public static void XoReportEvent(String name, String body, boolean isRealTime) {
        SdkState.record("XoReportEvent", name, body, isRealTime);
    }

    public static void XoReportEvent(String name, HashMap<String, String> events,
            boolean isRealTime) {
        SdkState.record("XoReportEvent", name,
                events == null ? "null" : new java.util.TreeMap<>(events).toString(), isRealTime);
    }

    public static int XoCheckQELInstalled() {
        SdkState.record("XoCheckQELInstalled");
        return SdkState.getInt("XoCheckQELInstalled", 0);
    }

    public static void XoHideScrollNotice() {
        SdkState.record("XoHideScrollNotice");
    }

    public static void XoLoginWithLocalInfo() {
        SdkState.record("XoLoginWithLocalInfo");
    }

    public static void XoCheckNeedUpdate() {
        SdkState.record("XoCheckNeedUpdate");
    }

    public static void XoLogPlatformSDKVersion() {
        SdkState.record("XoLogPlatformSDKVersion");
    }

    public static void XoShowNotice(String scene) {
        SdkState.record("XoShowNotice", scene);
    }

    public static void XoOpenUrl(String url) {
        SdkState.record("XoOpenUrl", url);
    }

    public static void XoOpenSarvoDeeplink(String link) {
        SdkState.record("XoOpenSarvoDeeplink", link);
    }

    public static boolean XoOpenActivityCenter(String title) {
        SdkState.record("XoOpenActivityCenter", title);
        return true;
    }

    public static void XoStartSaveUpdate(boolean isUseYYB) {
        SdkState.record("XoStartSaveUpdate", isUseYYB);
    }

    public static Vector<NoticeInfo> XoGetNoticeData(String scene) {
        SdkState.record("XoGetNoticeData", scene);
        return new Vector<>();
    }
}
