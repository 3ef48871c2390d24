#pragma once

class PageSidebarView;
class WorkspaceController;

// The page sidebar as the window's leading column: its pages, styles and selected element follow
// the workspace, its selection is the workspace's selected page (choosing a row clears the
// element selection), and its actions are the workspace's page commands and style command.
PageSidebarView* makeWorkspacePageSidebar(WorkspaceController& workspace);
