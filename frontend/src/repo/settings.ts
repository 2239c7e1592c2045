// Addresses and examples shown by the repository screens.

export const gitDownloadUrl = "https://git-scm.com/downloads";
export const productWebsiteUrl = "https://vostrel.dev";
export const exampleRemoteUrl = "git@github.com:you/project.git";
export const exampleEmail = "you@example.com";
