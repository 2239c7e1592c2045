import { useEffect, useState } from "react";
import { invoke } from "../bridge/invoke";

// Placeholder root: shows whether git answered. The real screens replace it.
export default function App() {
  const [gitState, setGitState] = useState<"checking" | "ready" | "missing">("checking");
  useEffect(() => {
    invoke<{ available: boolean }>("check_git_available")
      .then((a) => setGitState(a.available ? "ready" : "missing"))
      .catch(() => setGitState("missing"));
  }, []);
  return <main data-git-state={gitState}>{gitState === "checking" ? null : `git ${gitState}`}</main>;
}
