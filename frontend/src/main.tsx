import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import App from "./app/App";
import { startGitCheckEarly } from "./app/useStartup";
import { RestartNotice } from "./frame/RestartNotice";
import "./frame/theme.css";

startGitCheckEarly();
createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App />
    <RestartNotice />
  </StrictMode>,
);
