// The desktop host's program: starts a Java VM with the host jar and hands the command line to
// the host's Java side (zoro.host.DesktopHost), which loads libzorodari.so as the device's
// activity does and runs the game. Its answer is the exit status.
#include <jni.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string programDir() {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return ".";
    std::string path(buf.data(), static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool exists(const std::string& path) {
    return ::access(path.c_str(), R_OK) == 0;
}

int fail(JNIEnv* env, const char* what) {
    if (env && env->ExceptionCheck()) env->ExceptionDescribe();
    std::fprintf(stderr, "zorodari-desktop: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string lib = programDir() + "/../lib";
    std::string jar = lib + "/zorohost.jar";
    std::string so = lib + "/libzorodari.so";
    if (const char* j = std::getenv("ZORO_HOST_JAR")) jar = j;
    if (const char* l = std::getenv("ZORO_LIBRARY")) so = l;
    if (!exists(jar) || !exists(so)) {
        std::fprintf(stderr, "zorodari-desktop: cannot find %s or %s (build the tree first)\n",
                     jar.c_str(), so.c_str());
        return 1;
    }
    // Headless: no sound device either (SDL reads its drivers from the environment).
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--headless") ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    char* resolved = ::realpath(so.c_str(), nullptr);
    if (resolved) {
        so = resolved;
        std::free(resolved);
    }

    std::vector<std::string> opts = {"-Djava.class.path=" + jar, "-Djava.awt.headless=true",
                                     "-Xrs"};
    // Test runs check every JNI call.
    if (const char* c = std::getenv("ZORO_CHECK_JNI"); c && *c && std::string(c) != "0")
        opts.push_back("-Xcheck:jni");
    std::vector<JavaVMOption> options(opts.size());
    for (size_t i = 0; i < opts.size(); ++i)
        options[i].optionString = const_cast<char*>(opts[i].c_str());
    JavaVMInitArgs vmArgs{};
    vmArgs.version = JNI_VERSION_1_8;
    vmArgs.nOptions = static_cast<jint>(options.size());
    vmArgs.options = options.data();
    vmArgs.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &vmArgs) != JNI_OK)
        return fail(nullptr, "cannot start the Java VM");

    jclass host = env->FindClass("zoro/host/DesktopHost");
    if (!host) return fail(env, "no zoro.host.DesktopHost in the host jar");
    jmethodID run = env->GetStaticMethodID(host, "run", "([Ljava/lang/String;)I");
    if (!run) return fail(env, "no DesktopHost.run");
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) return fail(env, "no java.lang.String");
    std::vector<std::string> args = {"--lib", so};
    // Packaged files: the pictures made by the build, then the sources.
    for (const char* dir : {ZORO_BUILD_RESOURCES, ZORO_SOURCE_RESOURCES}) {
        args.emplace_back("--resources");
        args.emplace_back(dir);
    }
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    jobjectArray jargs = env->NewObjectArray(static_cast<jsize>(args.size()), stringClass, nullptr);
    if (!jargs) return fail(env, "out of memory");
    for (size_t i = 0; i < args.size(); ++i) {
        jstring s = env->NewStringUTF(args[i].c_str());
        if (!s) return fail(env, "bad argument text");
        env->SetObjectArrayElement(jargs, static_cast<jsize>(i), s);
        env->DeleteLocalRef(s);
    }
    jint status = env->CallStaticIntMethod(host, run, jargs);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        status = 1;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // The game's singletons and the VM's threads go with the process, without a teardown
    // that could run them in the wrong order.
    std::_Exit(static_cast<int>(status));
}
